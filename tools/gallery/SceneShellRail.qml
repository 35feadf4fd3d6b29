import QtQuick
import Velmora.Shell
import Velmora.Kit

// The shell's side rail, collapsed (the pointer is away), with "Películas" shown and focused,
// beside page content.
Rectangle {
    id: root

    property string artBase
    property bool ready: content.children.length > 0

    function prepare() {
        rail.forceActiveFocus();
    }

    color: Theme.background

    SideNavigationRail {
        id: rail

        height: parent.height
        selectedPage: 3
        profileName: "Ana María"
    }

    SampleRail {
        id: content

        x: rail.width + 32
        y: 40
        artBase: root.artBase
    }
}
