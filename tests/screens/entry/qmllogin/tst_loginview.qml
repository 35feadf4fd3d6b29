import QtQuick
import QtTest
import Velmora.Components
import Velmora.Entry
import LoginTest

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

        // The notice accepted before, as after signing out: no field takes the focus by itself,
        // and an arrow key reaches the user field.
        function test_anArrowReachesTheUserFieldWhenNoneHasTheFocus() {
            Fixture.reset(true);
            const signedOut = createTemporaryObject(viewComponent, host);
            signedOut.forceActiveFocus();
            wait(400); // past the delay after an acceptance
            verify(!signedOut.termsDialog.opened);
            compare(focusedName(), "");
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Usuario");
            compare(Fixture.keyboardShown, 0);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Contraseña");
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
