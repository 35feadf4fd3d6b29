import QtQuick
import QtQuick.Controls.Basic
import Velmora.App
import Velmora.Components

ApplicationWindow {
    id: window

    // Shown by the window preparation once sized and centred.
    visible: false
    width: 1280
    height: 720
    title: App.applicationTitle
    color: "transparent"
    font.family: "Roboto"

    palette {
        window: "#0F0F0F"
        windowText: "#FFFFFF"
        base: "#181818"
        alternateBase: "#141414"
        text: "#FFFFFF"
        button: "#E50914"
        buttonText: "#FFFFFF"
        highlight: "#E50914"
        highlightedText: "#FFFFFF"
        placeholderText: Qt.rgba(1, 1, 1, 0.54)
        toolTipBase: "#181818"
        toolTipText: "#FFFFFF"
    }

    // Artwork fallbacks go to the deployment's services.
    Binding {
        target: Artwork
        property: "imageProxyEndpoint"
        value: App.imageProxyEndpoint
    }
    Binding {
        target: Artwork
        property: "placeholderImageEndpoint"
        value: App.placeholderImageEndpoint
    }

    ScreenStack {
        anchors.fill: parent
        navigator: App.navigator
        initialItem: Page {
            background: Rectangle {
                color: "#0F0F0F"
            }
        }
    }

    MessageBar {
        messages: App.messages
    }
}
