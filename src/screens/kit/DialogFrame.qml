import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Velmora.Kit

// A modal dialog on the dialog surface (#181818): an optional icon and title, a plain text,
// any further content, and a row of buttons on the right. Only where a screen allows it does a
// click outside (or Escape) close it. Arrow keys move between its controls.
T.Popup {
    id: root

    property string title
    property string titleIcon
    property color titleIconColor: Theme.accent
    property string text
    property bool dismissOnOutsideClick: false
    // Focused when the dialog opens; otherwise the dialog's own focus chain decides.
    property Item initialFocusItem: null
    property real preferredWidth: 440

    default property alias body: bodyColumn.data
    property alias buttons: buttonRow.data

    parent: T.Overlay.overlay
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    anchors.centerIn: parent
    width: Math.min(preferredWidth, (parent ? parent.width : preferredWidth) - 48)
    modal: true
    focus: true
    padding: Theme.spacingXLarge
    closePolicy: dismissOnOutsideClick ? T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape
                                       : T.Popup.NoAutoClose

    onOpened: {
        if (initialFocusItem)
            initialFocusItem.forceActiveFocus(Qt.TabFocusReason);
    }

    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }

    enter: Transition {
        NumberAnimation {
            property: "opacity"
            from: 0
            to: 1
            duration: 150
        }
        NumberAnimation {
            property: "scale"
            from: 0.94
            to: 1
            duration: 150
            easing.type: Easing.OutCubic
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "opacity"
            to: 0
            duration: 120
        }
    }

    background: Item {
        BoxShadow {
            anchors.fill: parent
            radius: Theme.radiusXLarge
            blur: 24
            offsetY: 8
            color: Theme.shade
        }

        Rectangle {
            anchors.fill: parent
            radius: Theme.radiusXLarge
            color: Theme.dialog
            border.width: 1
            border.color: Theme.white6
        }
    }

    // Its parts have ids, so it is built at once rather than deferred.
    contentItem: FocusScope { // qmllint disable deferred-property-id
        focus: true
        implicitWidth: column.implicitWidth
        implicitHeight: column.implicitHeight

        Keys.onPressed: event => event.accepted = FocusNavigation.move(this, event.key)

        ColumnLayout {
            id: column

            anchors.fill: parent
            spacing: Theme.spacingLarge

            RowLayout {
                Layout.fillWidth: true
                spacing: 10
                visible: root.title.length > 0

                Icon {
                    visible: root.titleIcon.length > 0
                    name: root.titleIcon
                    size: 26
                    color: root.titleIconColor
                }

                Text {
                    Layout.fillWidth: true
                    text: root.title
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: 20
                    font.bold: true
                    wrapMode: Text.Wrap
                }
            }

            Text {
                Layout.fillWidth: true
                visible: root.text.length > 0
                text: root.text
                textFormat: Text.PlainText
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: 15
                lineHeight: 1.3
                wrapMode: Text.Wrap
            }

            ColumnLayout {
                id: bodyColumn

                Layout.fillWidth: true
                // Dialogs of a fixed height give the spare room to their content.
                Layout.fillHeight: true
                visible: children.length > 0
                spacing: Theme.spacingMedium
            }

            Row {
                id: buttonRow

                Layout.alignment: Qt.AlignRight
                Layout.topMargin: Theme.spacingXSmall
                spacing: Theme.spacingSmall
                visible: children.length > 0
            }
        }
    }
}
