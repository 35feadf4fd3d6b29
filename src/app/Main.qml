import QtQuick
import QtQuick.Controls.Basic
import Velmora.App
import Velmora.Kit

ApplicationWindow {
    id: window

    // Shown by the window preparation once sized and centred.
    visible: false
    width: 1280
    height: 720
    title: App.applicationTitle
    color: "transparent"
    font.family: Theme.fontFamily

    palette {
        window: Theme.background
        windowText: Theme.text
        base: Theme.dialog
        alternateBase: Theme.rail
        text: Theme.text
        button: Theme.accent
        buttonText: Theme.text
        highlight: Theme.accent
        highlightedText: Theme.text
        placeholderText: Theme.textHint
        toolTipBase: Theme.dialog
        toolTipText: Theme.text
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
                color: Theme.background
            }
        }
    }

    MessageBar {
        messages: App.messages
    }
}
