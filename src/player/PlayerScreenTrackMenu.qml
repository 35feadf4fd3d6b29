pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Kit
import Velmora.Player

// "Pistas de Audio / Idiomas" and "Subtítulos": the rows of the screen's track menu, which
// follow the engine's lists while the panel is open.
BottomPanel {
    id: root

    required property PlayerScreen screen

    function show(audio) {
        if (root.screen.openTrackMenu(audio))
            open();
    }

    title: root.screen.trackMenu.title
    onClosed: root.screen.trackMenuClosed()
    onOpened: {
        list.currentIndex = 0;
        list.forceActiveFocus();
    }

    Text {
        visible: root.screen.trackMenu.trackCount === 0
        text: "No se encontraron pistas adicionales."
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: 15
    }

    ListView {
        id: list

        objectName: "trackList"
        visible: root.screen.trackMenu.trackCount > 0
        Layout.fillWidth: true
        Layout.preferredHeight: Math.min(contentHeight, 360)
        clip: true
        focus: true
        keyNavigationEnabled: true
        model: root.screen.trackMenu
        delegate: MenuEntry {
            required property int index
            required property string label
            required property string symbol
            required property bool chosen
            required property bool fixed

            width: ListView.view.width
            focus: ListView.isCurrentItem
            text: label
            iconName: symbol
            selected: chosen
            // The chosen row's icon is its check; the fixed row's icon is always red.
            showCheck: false
            iconColor: fixed || chosen ? Theme.accent : Theme.alpha(Theme.text, 0.6)
            labelColor: chosen ? Theme.accent : Theme.text
            onActivated: {
                root.screen.chooseTrack(index);
                root.close();
            }
        }
    }
}
