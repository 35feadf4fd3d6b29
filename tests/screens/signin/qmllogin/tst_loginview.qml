import QtQuick
import QtTest
import Velmora.Kit
import LoginTest
import Velmora.SignIn

Item {
    id: host

    readonly property Item focused: Window.activeFocusItem

    width: 1280
    height: 720

    Component {
        id: viewComponent

        LoginScreenView {
            width: host.width
            height: host.height
            screen: Fixture.screen
        }
    }

    TestCase {
        name: "LoginView"
        when: windowShown

        property LoginScreenView view

        function init() {
            Fixture.reset();
            view = createTemporaryObject(viewComponent, host);
            verify(view);
            view.forceActiveFocus();
        }

        function find(name) {
            const found = findChild(view, name);
            verify(found, name);
            return found;
        }

        function focusedName() {
            return Probe.accessibleName(host.focused);
        }

        // A fresh installation: the notice first, read with Arrow Down and accepted with Enter;
        // then the user field, and the fields and button by arrows.
        function test_termsThenTheFieldsByKeys() {
            Fixture.keyboardInUse = true;
            const dialog = view.termsDialog;
            verify(dialog);
            tryCompare(dialog, "opened", true, 3000);
            for (let i = 0; i < 40 && focusedName() !== "Aceptar y Continuar"; ++i) {
                keyClick(Qt.Key_Down);
                wait(120); // each step scrolls over 100 ms
            }
            compare(focusedName(), "Aceptar y Continuar");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false, 2000);
            tryCompare(find("userField"), "activeFocus", true, 2000);

            keyClick(Qt.Key_Return); // Enter on a field: the on-screen keyboard
            compare(Fixture.keyboardShown, 1);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Contraseña");
            keyClick(Qt.Key_Down);
            compare(focusedName(), "INICIAR SESIÓN");
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Contraseña");
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Usuario");
        }

        // The notice accepted before, as after signing out: the user field has the focus as the
        // screen appears, so typed letters land in it; no keyboard is asked for.
        function test_afterSigningOutTheUserFieldHasTheFocus() {
            Fixture.reset(true);
            const signedOut = createTemporaryObject(viewComponent, host);
            signedOut.forceActiveFocus();
            verify(!signedOut.termsDialog.opened);
            compare(focusedName(), "Usuario");
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_N);
            compare(findChild(signedOut, "userField").text, "an");
            compare(Fixture.keyboardShown, 0);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Contraseña");
        }

        // Without an on-screen keyboard, Enter moves from the user name to the password and signs
        // in from there; with one, Enter asks for it and the focus stays.
        function test_enterOnTheFields_data() {
            return [
                {
                    tag: "no keyboard",
                    inUse: false,
                    afterUser: "Contraseña",
                    afterPassword: "INICIAR SESIÓN",
                    signsIn: true
                },
                {
                    tag: "on-screen keyboard",
                    inUse: true,
                    afterUser: "Usuario",
                    afterPassword: "Contraseña",
                    signsIn: false
                }
            ];
        }
        function test_enterOnTheFields(data) {
            Fixture.reset(true);
            Fixture.keyboardInUse = data.inUse;
            const signedOut = createTemporaryObject(viewComponent, host);
            signedOut.forceActiveFocus();
            const serial = Fixture.messageSerial;
            findChild(signedOut, "userField").forceActiveFocus();
            keyClick(Qt.Key_A);
            keyClick(Qt.Key_Return);
            compare(Fixture.keyboardShown, 1);
            compare(focusedName(), data.afterUser);

            findChild(signedOut, "passwordField").forceActiveFocus();
            keyClick(Qt.Key_B);
            keyClick(Qt.Key_Enter);
            compare(Fixture.keyboardShown, 2);
            compare(focusedName(), data.afterPassword);
            // No panel answers here: an attempt ends in the failure message.
            if (data.signsIn) {
                tryVerify(() => Fixture.messageSerial !== serial);
                compare(Fixture.message, "Credenciales incorrectas o cuenta expirada.");
            } else {
                compare(Fixture.messageSerial, serial);
            }
        }

        function test_eyeRevealsAndHidesWithoutChangingTheText() {
            const password = find("passwordField");
            password.text = "secreto";
            compare(password.echoMode, TextInput.Password);
            mouseClick(find("eyeButton"));
            compare(password.echoMode, TextInput.Normal);
            mouseClick(find("eyeButton"));
            compare(password.echoMode, TextInput.Password);
            compare(password.text, "secreto");
        }

        function test_backAsksAndCancelKeepsTheScreen() {
            const dialog = view.termsDialog;
            tryCompare(dialog, "opened", true, 3000);
            Fixture.screen.terms.dismiss(); // not what a user can do; only to reach the screen
            verify(Fixture.screen.handleBack());
            const exit = find("exitDialog");
            tryCompare(exit, "opened", true);
            compare(focusedName(), "Salir");
            keyClick(Qt.Key_Left);
            compare(focusedName(), "Cancelar");
            keyClick(Qt.Key_Return);
            tryVerify(() => !Fixture.screen.exitConfirmationOpen);
            verify(view.visible);
        }

        function test_leavingClearsTheFields() {
            find("userField").text = "ana";
            find("passwordField").text = "secreto";
            Fixture.screen.close();
            compare(find("userField").text, "");
            compare(find("passwordField").text, "");
        }
    }
}
