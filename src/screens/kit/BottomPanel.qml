import QtQuick
import QtQuick.Templates as T
import QtQuick.Layouts
import Velmora.Kit

// A modal panel that rises from the bottom edge of the window, on the dialog surface, with a
// grab handle and an optional heading. By default a click outside (or Escape) closes it.
T.Popup {
    id: root

    property string title
    property bool dismissOnOutsideClick: true
    property real maximumWidth: 720
    // 0 hidden below the window, 1 fully risen; animated on opening and closing.
    property real rise: 0

    default property alias body: bodyColumn.data

    parent: T.Overlay.overlay
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    width: Math.min(maximumWidth, parent ? parent.width : maximumWidth)
    height: Math.min(implicitHeight, parent ? parent.height * 0.85 : implicitHeight)
    x: parent ? (parent.width - width) / 2 : 0
    y: parent ? parent.height - height * rise : 0
    modal: true
    focus: true
    topPadding: 10
    bottomPadding: Theme.spacingXLarge
    leftPadding: Theme.spacingXLarge
    rightPadding: Theme.spacingXLarge
    closePolicy: dismissOnOutsideClick ? T.Popup.CloseOnPressOutside | T.Popup.CloseOnEscape
                                       : T.Popup.NoAutoClose

    T.Overlay.modal: Rectangle {
        color: Theme.scrim
    }

    enter: Transition {
        NumberAnimation {
            property: "rise"
            from: 0
            to: 1
            duration: Theme.panelAnimation
            easing.type: Easing.OutCubic
        }
    }

    exit: Transition {
        NumberAnimation {
            property: "rise"
            to: 0
            duration: 160
            easing.type: Easing.InCubic
        }
    }

    background: Item {
        BoxShadow {
            anchors.fill: parent
            radius: Theme.radiusXLarge
            blur: 24
            color: Theme.shade
        }

        // Rounded at the top only: the bottom corners lie below the window's edge.
        Rectangle {
            anchors.fill: parent
            anchors.bottomMargin: -16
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
            spacing: Theme.spacingMedium

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 36
                implicitHeight: 4
                radius: 2
                color: Theme.white24
            }

            Text {
                Layout.fillWidth: true
                Layout.topMargin: 6
                visible: root.title.length > 0
                text: root.title
                textFormat: Text.PlainText
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: Theme.fontTitle
                font.bold: true
                wrapMode: Text.Wrap
            }

            ColumnLayout {
                id: bodyColumn

                Layout.fillWidth: true
                Layout.fillHeight: true
                spacing: Theme.spacingXSmall
            }
        }
    }
}
