import QtQuick
import QtQuick.Templates as T
import Velmora.Kit

// The bar at the bottom of the window that shows what a Messages object holds: grey for the
// usual messages, red for a failed sign-in, strong red for the vendor's announcement. It stays
// above dialogs and never takes the keyboard focus.
T.Popup {
    id: root

    property Messages messages: null
    // 0 hidden below the window, 1 fully shown.
    property real rise: 0

    parent: T.Overlay.overlay
    implicitWidth: Math.max(implicitBackgroundWidth + leftInset + rightInset,
                            implicitContentWidth + leftPadding + rightPadding)
    implicitHeight: Math.max(implicitBackgroundHeight + topInset + bottomInset,
                             implicitContentHeight + topPadding + bottomPadding)
    width: parent ? parent.width : 0
    height: implicitHeight
    x: 0
    y: parent ? parent.height - height : 0
    z: 1000
    modal: false
    focus: false
    padding: 0
    closePolicy: T.Popup.NoAutoClose
    visible: messages !== null && messages.showing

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

    background: Rectangle {
        transform: Translate {
            y: root.height * (1 - root.rise)
        }
        color: {
            if (!root.messages)
                return Theme.notice;
            switch (root.messages.variant) {
            case Messages.Failure:
                return Theme.failure;
            case Messages.Announcement:
                return Theme.announcement;
            default:
                return Theme.notice;
            }
        }
    }

    // Its parts have ids, so it is built at once rather than deferred.
    contentItem: Item { // qmllint disable deferred-property-id
        readonly property int variant: root.messages ? root.messages.variant : Messages.Notice

        implicitHeight: label.implicitHeight + 28
        transform: Translate {
            y: root.height * (1 - root.rise)
        }

        Icon {
            id: mark

            anchors.left: parent.left
            anchors.leftMargin: 22
            anchors.verticalCenter: parent.verticalCenter
            visible: parent.variant !== Messages.Notice
            name: parent.variant === Messages.Announcement ? "campaign" : "error_outline"
            size: 22
        }

        Text {
            id: label

            anchors.left: mark.visible ? mark.right : parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: mark.visible ? Theme.spacingMedium : Theme.spacingXLarge
            anchors.rightMargin: Theme.spacingXLarge
            text: root.messages ? root.messages.text : ""
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 15
            font.weight: root.messages && root.messages.variant === Messages.Announcement
                         ? Font.Medium : Font.Normal
            wrapMode: Text.Wrap
            maximumLineCount: 4
            elide: Text.ElideRight
        }
    }
}
