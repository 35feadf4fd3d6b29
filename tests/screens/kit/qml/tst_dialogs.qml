import QtQuick
import QtTest
import Velmora.Kit

Item {
    id: page

    width: 800
    height: 600

    Component {
        id: buttonComponent

        DialogActionButton {
            text: "Salir"
        }
    }

    Component {
        id: confirmComponent

        ConfirmDialog {
            title: "Cerrar Sesión"
            text: "¿Deseas cerrar tu sesión en VelMora?"
            confirmText: "Cerrar Sesión"
        }
    }

    Component {
        id: signalSpy

        SignalSpy {
        }
    }

    TestCase {
        id: test

        name: "Dialogs"
        when: windowShown

        // Colours that went through an animation are compared to within rounding.
        function near(a, b) {
            const x = Qt.color(a);
            const y = Qt.color(b);
            return Math.abs(x.r - y.r) < 0.01 && Math.abs(x.g - y.g) < 0.01 && Math.abs(x.b - y.b) < 0.01
                    && Math.abs(x.a - y.a) < 0.01;
        }

        function spyOn(target, signalName) {
            return createTemporaryObject(signalSpy, test, {
                target: target,
                signalName: signalName
            });
        }

        function test_buttonKeys_data() {
            return [
                {
                    tag: "Enter",
                    key: Qt.Key_Return,
                    clicks: 1
                },
                {
                    tag: "keypad Enter",
                    key: Qt.Key_Enter,
                    clicks: 1
                },
                {
                    tag: "Select",
                    key: Qt.Key_Select,
                    clicks: 1
                },
                {
                    tag: "an arrow does not press",
                    key: Qt.Key_Down,
                    clicks: 0
                },
                {
                    tag: "a letter does not press",
                    key: Qt.Key_S,
                    clicks: 0
                }
            ];
        }
        function test_buttonKeys(data) {
            const button = createTemporaryObject(buttonComponent, page, {
                primary: true
            });
            const clicked = spyOn(button, "clicked");
            button.forceActiveFocus();
            keyPress(data.key);
            // Pressed on key-down, not on release.
            compare(clicked.count, data.clicks);
            keyRelease(data.key);
            compare(clicked.count, data.clicks);
        }

        function test_unfocusedButtonIgnoresKeys() {
            const button = createTemporaryObject(buttonComponent, page);
            const other = createTemporaryObject(buttonComponent, page, {
                x: 200
            });
            const clicked = spyOn(button, "clicked");
            other.forceActiveFocus();
            keyClick(Qt.Key_Return);
            compare(clicked.count, 0);
        }

        function test_focusStyles_data() {
            return [
                {
                    tag: "primary",
                    primary: true,
                    background: Theme.accent,
                    label: Theme.text
                },
                {
                    tag: "secondary",
                    primary: false,
                    background: "transparent",
                    label: Theme.textSecondary
                }
            ];
        }
        function test_focusStyles(data) {
            const button = createTemporaryObject(buttonComponent, page, {
                primary: data.primary
            });
            const other = createTemporaryObject(buttonComponent, page, {
                x: 200
            });
            other.forceActiveFocus();
            // Away from the pointer: hover has its own shade.
            mouseMove(page, page.width - 5, page.height - 5);
            const background = button.background.children[1];
            tryVerify(() => near(background.color, data.background), 1000);
            tryVerify(() => near(button.contentItem.color, data.label), 1000);
            compare(background.border.width, data.primary ? 1 : 0);

            // Focused: white with a black label, whatever its kind.
            button.forceActiveFocus();
            tryVerify(() => near(background.color, "white"), 1000);
            tryVerify(() => near(button.contentItem.color, "black"), 1000);
            compare(background.border.width, 0);
        }

        function test_confirmingButtonTakesTheInitialFocus() {
            const dialog = createTemporaryObject(confirmComponent, page);
            dialog.open();
            tryCompare(dialog, "opened", true);
            verify(dialog.confirmButton.activeFocus);
            const answered = spyOn(dialog, "answered");
            keyClick(Qt.Key_Return);
            compare(answered.count, 1);
            compare(answered.signalArguments[0][0], true);
            tryCompare(dialog, "visible", false);
            // Closing after an answer does not answer again.
            compare(answered.count, 1);
        }

        function test_arrowsMoveBetweenTheButtons() {
            const dialog = createTemporaryObject(confirmComponent, page);
            dialog.open();
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Left);
            verify(dialog.cancelButton.activeFocus);
            const answered = spyOn(dialog, "answered");
            keyClick(Qt.Key_Select);
            compare(answered.signalArguments[0][0], false);
        }

        function test_clickOutside_data() {
            return [
                {
                    tag: "allowed: closes, answering no",
                    dismissible: true
                },
                {
                    tag: "not allowed: stays open",
                    dismissible: false
                }
            ];
        }
        function test_clickOutside(data) {
            const dialog = createTemporaryObject(confirmComponent, page, {
                dismissOnOutsideClick: data.dismissible
            });
            const answered = spyOn(dialog, "answered");
            dialog.open();
            tryCompare(dialog, "opened", true);
            mouseClick(page, 10, 10);
            if (data.dismissible) {
                tryCompare(dialog, "visible", false);
                compare(answered.count, 1);
                compare(answered.signalArguments[0][0], false);
            } else {
                wait(200);
                verify(dialog.visible);
                compare(answered.count, 0);
                keyClick(Qt.Key_Escape);
                wait(50);
                verify(dialog.visible);
                dialog.answer(true);
                compare(answered.signalArguments[0][0], true);
            }
        }
    }
}
