import QtQuick
import Velmora.Shell

// The view the shell shows while its catalogue loads, part way, without a vendor logo.
ShellLoadingView {
    property string artBase
    property bool ready: true

    loadProgress: 0.42
}
