import QtQuick
import QtQuick.Layouts
import QtQuick.Templates as T
import Velmora.Kit
import Velmora.SignIn

// The legal notice over the login screen. Opens and closes as the screen says; a required
// notice is read to its end with the arrow keys before "Aceptar y Continuar" works, and only
// that button closes it.
DialogFrame {
    id: root

    required property TermsDialog dialog

    readonly property bool compact: Theme.isCompact(parent ? parent.height : 720)
    property real textAreaHeight: compact ? 150 : 250
    readonly property real maximumScroll: Math.max(0, textArea.contentHeight - textArea.height)
    property bool awaitingFirstFrame: false

    objectName: "termsDialog"
    title: "Términos y Condiciones"
    titleIcon: "gavel"
    preferredWidth: 560
    dismissOnOutsideClick: !root.dialog.required

    function focusTarget(target: int) {
        if (target === TermsDialog.AcceptButton)
            acceptButton.forceActiveFocus(Qt.TabFocusReason);
        else
            textArea.forceActiveFocus(Qt.TabFocusReason);
    }

    function scrollBy(delta: real) {
        // Presses during a scroll add up, so each one moves the full step.
        const from = scrollAnimation.running ? scrollAnimation.to : textArea.contentY;
        scrollAnimation.stop();
        scrollAnimation.to = Math.max(0, Math.min(root.maximumScroll, from + delta));
        scrollAnimation.start();
    }

    onAboutToShow: {
        scrollAnimation.stop();
        textArea.contentY = 0;
        awaitingFirstFrame = true;
        root.parent?.Window.window?.update();
    }
    // Escape or a click outside, where allowed.
    onClosed: {
        awaitingFirstFrame = false;
        if (root.dialog.isOpen)
            root.dialog.dismiss();
    }

    Connections {
        target: root.dialog

        function onOpenChanged() {
            if (root.dialog.isOpen && !root.visible)
                root.open();
            else if (!root.dialog.isOpen && root.visible)
                root.close();
        }
        function onFocusRequested(target: int) {
            root.focusTarget(target);
        }
    }

    // The text's height is only known once it has been laid out and drawn.
    Connections {
        target: root.parent ? root.parent.Window.window : null
        enabled: root.awaitingFirstFrame

        function onFrameSwapped() {
            root.awaitingFirstFrame = false;
            root.dialog.firstFrameDrawn(root.maximumScroll);
        }
    }

    Rectangle {
        id: frame

        objectName: "termsTextFrame"
        Layout.fillWidth: true
        Layout.preferredHeight: root.textAreaHeight
        radius: Theme.radiusMedium
        color: Theme.white6
        border.width: 1
        border.color: textArea.activeFocus ? Theme.accent : Theme.white12

        Behavior on border.color {
            ColorAnimation {
                duration: 200
            }
        }

        Flickable {
            id: textArea

            objectName: "termsTextArea"
            anchors.fill: parent
            anchors.margins: 1
            clip: true
            contentWidth: width
            contentHeight: textColumn.implicitHeight + 2 * textColumn.y
            boundsBehavior: Flickable.StopAtBounds
            activeFocusOnTab: true
            Accessible.role: Accessible.StaticText
            Accessible.name: root.dialog.legalHeading
            Accessible.description: root.dialog.legalText

            onContentYChanged: root.dialog.scrolled(contentY, root.maximumScroll)

            Keys.onPressed: event => {
                if (event.key === Qt.Key_Down) {
                    if (textArea.contentY >= root.maximumScroll)
                        root.focusTarget(TermsDialog.AcceptButton);
                    else
                        root.scrollBy(80);
                    event.accepted = true;
                } else if (event.key === Qt.Key_Up) {
                    root.scrollBy(-80);
                    event.accepted = true;
                }
            }

            NumberAnimation {
                id: scrollAnimation

                target: textArea
                property: "contentY"
                duration: 100
                // The usual "ease" curve: a quick start that settles gently.
                easing.type: Easing.BezierSpline
                easing.bezierCurve: [0.25, 0.1, 0.25, 1, 1, 1]
            }

            T.ScrollBar.vertical: T.ScrollBar {
                objectName: "termsScrollBar"
                // The template has no size of its own.
                implicitWidth: implicitContentWidth + leftPadding + rightPadding
                implicitHeight: implicitContentHeight + topPadding + bottomPadding
                policy: T.ScrollBar.AlwaysOn
                padding: 2
                contentItem: Rectangle {
                    implicitWidth: 4
                    implicitHeight: 24
                    radius: 2
                    color: Theme.white40
                }
            }

            Column {
                id: textColumn

                x: 16
                y: 14
                width: textArea.width - 2 * x
                spacing: Theme.spacingMedium

                Text {
                    width: parent.width
                    text: root.dialog.legalHeading
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBodyLarge
                    font.bold: true
                    wrapMode: Text.Wrap
                }

                Text {
                    width: parent.width
                    text: root.dialog.legalText
                    textFormat: Text.PlainText
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                    lineHeight: 1.3
                    wrapMode: Text.Wrap
                }
            }
        }
    }

    buttons: [
        DialogActionButton {
            objectName: "termsCloseButton"
            visible: !root.dialog.required
            text: "Cerrar"
            onClicked: root.dialog.dismiss()
        },
        DialogActionButton {
            id: acceptButton

            objectName: "termsAcceptButton"
            primary: true
            available: root.dialog.reachedEnd
            focusedLabelColor: Theme.accent
            text: root.dialog.required ? "Aceptar y Continuar" : "Aceptado"
            onClicked: root.dialog.accept()
            Keys.onUpPressed: root.focusTarget(TermsDialog.TextArea)
        }
    ]
}
