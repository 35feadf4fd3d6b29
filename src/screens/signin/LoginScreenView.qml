import QtQuick
import QtQuick.Controls.Basic
import Velmora.Kit
import Velmora.SignIn

// Draws the sign-in screen: a card with the vendor's logo, the two fields, the sign-in button and
// the link to the terms, over a near-black page that scrolls when the window is too low. Arrow
// keys move between fields and button; Enter on a field asks for the on-screen keyboard, or,
// where there is none, moves on from the user name and signs in from the password.
FocusScope {
    id: root

    required property LoginScreen screen
    readonly property bool compact: Theme.isCompact(height)
    readonly property alias termsDialog: termsView

    // Enter or Select on a field asks for the on-screen keyboard. True where there is none: the
    // field's own "next" or "done" is due instead.
    function enterWithoutKeyboard(event: KeyEvent): bool {
        if (event.key !== Qt.Key_Return && event.key !== Qt.Key_Enter
                && event.key !== Qt.Key_Select)
            return false;
        event.accepted = true;
        return !event.isAutoRepeat && !root.screen.showKeyboard();
    }

    function submit() {
        root.screen.signIn(userField.text, passwordField.text);
    }

    function passwordDone() {
        signInButton.forceActiveFocus();
        root.submit();
    }

    // The user field holds the focus whenever the screen appears (focus alone raises no
    // on-screen keyboard); should the focus rest on the page itself, an arrow key leads back.
    Keys.onPressed: event => {
        const arrow = event.key === Qt.Key_Down || event.key === Qt.Key_Up;
        if (arrow && root.Window.activeFocusItem === root) {
            userField.forceActiveFocus();
            event.accepted = true;
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Flickable {
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, card.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds

        Column {
            id: card

            anchors.centerIn: parent
            width: root.width > 500 ? 400 : root.width * 0.9
            spacing: root.compact ? 10 : Theme.spacingLarge

            Item {
                anchors.horizontalCenter: parent.horizontalCenter
                width: logo.status === Image.Ready ? logo.width : fallbackLogo.width
                height: root.compact ? 35 : 70

                Image {
                    id: logo

                    objectName: "logo"
                    height: parent.height
                    fillMode: Image.PreserveAspectFit
                    source: root.screen.logoUrl
                    asynchronous: true
                    visible: status === Image.Ready
                }
                Icon {
                    id: fallbackLogo

                    anchors.centerIn: parent
                    visible: logo.status !== Image.Ready
                    name: "live_tv"
                    size: parent.height
                    color: Theme.accent
                }
            }

            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: Product.name
                color: Theme.text
                font.family: Theme.fontFamily
                font.pixelSize: root.compact ? Theme.fontTitle : Theme.fontHeadline
                font.bold: true
            }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Ingresa tus credenciales para acceder."
                color: Theme.textSecondary
                font.family: Theme.fontFamily
                font.pixelSize: root.compact ? Theme.fontSmall : Theme.fontBody
            }

            Rectangle {
                objectName: "announcement"
                width: parent.width
                height: announcementText.implicitHeight + 24
                visible: root.screen.announcement.length > 0
                radius: 10
                color: Theme.alpha(Theme.accent, 0.15)
                border.color: Theme.alpha(Theme.accent, 0.5)

                Text {
                    id: announcementText

                    anchors.centerIn: parent
                    width: parent.width - 24
                    text: root.screen.announcement
                    textFormat: Text.PlainText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.compact ? Theme.fontSmall : Theme.fontBody
                }
            }

            InputField {
                id: userField

                objectName: "userField"
                focus: true
                width: parent.width
                compact: root.compact
                iconName: "person"
                placeholderText: "Usuario"
                enterShowsKeyboard: false
                inputMethodHints: Qt.ImhNoAutoUppercase | Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeyNext
                Keys.onDownPressed: passwordField.forceActiveFocus()
                Keys.onPressed: event => {
                    if (root.enterWithoutKeyboard(event))
                        passwordField.forceActiveFocus();
                }
                // The keyboard's "next".
                onAccepted: passwordField.forceActiveFocus()
            }

            InputField {
                id: passwordField

                objectName: "passwordField"
                width: parent.width
                compact: root.compact
                iconName: "lock"
                placeholderText: "Contraseña"
                enterShowsKeyboard: false
                echoMode: root.screen.obscurePassword ? TextInput.Password : TextInput.Normal
                passwordCharacter: "•"
                inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoAutoUppercase
                                  | Qt.ImhNoPredictiveText
                EnterKey.type: Qt.EnterKeyDone
                rightPadding: eye.width + Theme.spacingSmall
                Keys.onUpPressed: userField.forceActiveFocus()
                Keys.onDownPressed: signInButton.forceActiveFocus()
                Keys.onPressed: event => {
                    if (root.enterWithoutKeyboard(event))
                        root.passwordDone();
                }
                // The keyboard's "done": on to the button, and sign in.
                onAccepted: root.passwordDone()

                IconButton {
                    id: eye

                    objectName: "eyeButton"
                    anchors.right: parent.right
                    anchors.rightMargin: Theme.spacingXSmall
                    anchors.verticalCenter: parent.verticalCenter
                    iconName: root.screen.obscurePassword ? "visibility_off" : "visibility"
                    toolTipText: root.screen.obscurePassword ? "Mostrar contraseña"
                                                             : "Ocultar contraseña"
                    focusPolicy: Qt.NoFocus
                    onClicked: root.screen.toggleObscurePassword()
                }
            }

            FilledButton {
                id: signInButton

                objectName: "signInButton"
                width: parent.width
                text: "INICIAR SESIÓN"
                busy: root.screen.busy
                Keys.onUpPressed: passwordField.forceActiveFocus()
                onClicked: root.submit()
            }

            Text {
                id: termsLink

                objectName: "termsLink"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Leer Términos y Condiciones"
                font.underline: true
                font.family: Theme.fontFamily
                font.pixelSize: root.compact ? Theme.fontSmall : Theme.fontBody
                color: activeFocus ? Theme.text : Theme.textSecondary
                activeFocusOnTab: true
                Accessible.role: Accessible.Link
                Accessible.name: text
                ActivationKeys.onActivated: root.screen.openTermsLink()
                Keys.onUpPressed: signInButton.forceActiveFocus()

                TapHandler {
                    onTapped: root.screen.openTermsLink()
                }
                HoverHandler {
                    cursorShape: Qt.PointingHandCursor
                }
            }
        }
    }

    TermsDialogView {
        id: termsView

        dialog: root.screen.terms
    }

    ExitConfirmDialog {
        id: exitDialog

        objectName: "exitDialog"
        onAnswered: yes => root.screen.answerExit(yes)
    }

    Timer {
        id: focusUserLater

        interval: 300
        onTriggered: userField.forceActiveFocus()
    }

    Connections {
        target: root.screen

        function onStateChanged() {
            if (root.screen.exitConfirmationOpen && !exitDialog.opened)
                exitDialog.open();
        }
        function onReleaseFieldFocus() {
            if (userField.activeFocus || passwordField.activeFocus)
                root.forceActiveFocus();
        }
        function onTermsAccepted() {
            focusUserLater.start();
        }
        function onClearFields() {
            userField.clear();
            passwordField.clear();
        }
    }

    // The terms may open once this screen has been drawn.
    Connections {
        target: root.Window.window
        enabled: root.visible

        function onFrameSwapped() {
            root.screen.firstFrameDrawn();
        }
    }
}
