import QtQuick
import Velmora.Kit

// A Material icon drawn from the embedded icon font by its ligature name ("movie", "star").
Text {
    id: root

    property string name
    property real size: 24

    width: size
    height: size
    text: name
    textFormat: Text.PlainText
    color: Theme.text
    font.family: Theme.iconFontFamily
    font.pixelSize: size
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
}
