import QtQuick
import QtQuick.Controls.Basic
import Velmora.App

// The window's screens as a navigator stacks them: each pushed view gets its screen, and the
// platform's back action goes to the navigator when no control of the screen took the key.
StackView {
    id: stack

    required property Navigator navigator

    focus: true

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Backspace
                || event.key === Qt.Key_Back)
            event.accepted = stack.navigator.back();
    }

    Connections {
        target: stack.navigator

        function onPushed(view, screen) {
            stack.navigator.viewCreated(screen, stack.push(view, {
                "screen": screen
            }));
        }
        function onPopped() {
            stack.pop();
        }
        function onReplacedAll(view, screen) {
            stack.navigator.viewCreated(screen, stack.replace(null, view, {
                "screen": screen
            }));
        }
    }
}
