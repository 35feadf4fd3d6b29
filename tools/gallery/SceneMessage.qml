import QtQuick
import Velmora.Kit

// The message bar at the bottom of the window in one of its variants.
Rectangle {
    id: root

    property string artBase
    property int variant: Messages.Notice
    property string text
    property bool ready: bar.opened
    property int settleTime: 900

    function prepare() {
        messages.show(root.text, root.variant);
    }

    color: Theme.background

    Messages {
        id: messages
    }

    SampleRail {
        x: 40
        y: 40
        artBase: root.artBase
    }

    SampleRail {
        x: 40
        y: 240
        title: "Series Mejor Valoradas (TMDB)"
        artBase: root.artBase
    }

    MessageBar {
        id: bar

        messages: messages
    }
}
