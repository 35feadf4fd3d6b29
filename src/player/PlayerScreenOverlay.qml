import QtQuick
import QtQuick.Layouts
import Velmora.Kit
import Velmora.Player

// The overlay of controls: a veil holding the top bar, the centre controls and the bottom row.
// A focus scope of its own, so the control focused last gets the focus back when the overlay
// shows again; arrow keys move the focus among its controls by position.
FocusScope {
    id: root

    required property PlayerScreen screen

    signal trackMenuRequested(bool audio)

    // The control focused last, given the focus back when the overlay shows again (hiding the
    // overlay clears the focus inside it).
    property Item lastFocused: null

    // The focus back on the controls: the last one focused while it is still shown, else
    // play/pause.
    function takeFocus() {
        if (lastFocused && lastFocused.visible && lastFocused.enabled)
            lastFocused.forceActiveFocus(Qt.TabFocusReason);
        else
            centre.playPauseButton.forceActiveFocus(Qt.TabFocusReason);
    }

    Connections {
        target: root.Window.window

        function onActiveFocusItemChanged() {
            const item = root.Window.activeFocusItem;
            if (root.visible && item && item !== root && root.holds(root, item))
                root.lastFocused = item;
        }
    }

    function holds(ancestor, item) {
        for (let p = item; p; p = p.parent) {
            if (p === ancestor)
                return true;
        }
        return false;
    }

    // An arrow key no control took: Left and Right within the focused control's row, Up and
    // Down to the nearest control of the next row that has one (top bar, centre controls,
    // slider).
    function moveFocus(key) {
        if (key !== Qt.Key_Left && key !== Qt.Key_Right && key !== Qt.Key_Up && key !== Qt.Key_Down)
            return false;
        const rows = [topBar, centre, positionRow].filter(row => row.visible);
        const current = rows.findIndex(row => root.holds(row, Window.activeFocusItem));
        if (current < 0) {
            takeFocus();
            return true;
        }
        if (key === Qt.Key_Left || key === Qt.Key_Right) {
            FocusNavigation.move(rows[current], key);
            return true; // at the row's end the focus stays
        }
        const step = key === Qt.Key_Down ? 1 : -1;
        for (let i = current + step; i >= 0 && i < rows.length; i += step) {
            if (FocusNavigation.moveInto(rows[i], key))
                break;
        }
        return true;
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.scrim
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.spacingXLarge
        anchors.rightMargin: Theme.spacingXLarge
        anchors.topMargin: 20
        anchors.bottomMargin: 20

        PlayerScreenTopBar {
            id: topBar

            Layout.fillWidth: true
            screen: root.screen
            onTrackMenuRequested: audio => root.trackMenuRequested(audio)
        }
        Item {
            Layout.fillHeight: true
        }
        PlayerScreenCentreControls {
            id: centre

            Layout.alignment: Qt.AlignHCenter
            screen: root.screen
        }
        Item {
            Layout.fillHeight: true
        }
        PlayerScreenPositionRow {
            id: positionRow

            objectName: "positionRow"
            Layout.fillWidth: true
            visible: root.screen.showsPositionRow
            screen: root.screen
        }
        Item {
            Layout.preferredHeight: 16
            visible: !root.screen.showsPositionRow
        }
    }
}
