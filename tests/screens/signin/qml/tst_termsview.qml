import QtQuick
import QtTest
import Velmora.Kit
import TermsTest
import Velmora.SignIn

Item {
    id: host

    readonly property Item focused: Window.activeFocusItem

    width: 1280
    height: 720

    Component {
        id: viewComponent

        TermsDialogView {
            dialog: Fixture.screen
        }
    }

    TestCase {
        name: "TermsView"
        when: windowShown

        property TermsDialogView view

        function init() {
            host.Window.window.height = 720;
        }

        // Opens a fresh dialog and waits for its first frame to have placed the focus.
        function openDialog(required, properties) {
            Fixture.reset();
            view = createTemporaryObject(viewComponent, host, properties || {});
            verify(view);
            Fixture.screen.open(required);
            tryCompare(view, "opened", true);
            tryVerify(() => !view.awaitingFirstFrame);
            return view;
        }

        function find(name) {
            const found = findChild(view.contentItem, name);
            verify(found, name);
            return found;
        }

        function focusedName() {
            return host.focused ? Probe.accessibleName(host.focused) : "";
        }

        function test_arrowDownReadsToTheEndThenAccepts() {
            openDialog(true);
            const text = find("termsTextArea");
            const accept = find("termsAcceptButton");
            compare(focusedName(), "Aviso Legal y Política de Uso - Velmora Player");
            verify(!find("termsCloseButton").visible);
            compare(Probe.accessibleName(accept), "Aceptar y Continuar");
            verify(!accept.available);

            keyClick(Qt.Key_Down);
            tryCompare(text, "contentY", 80);
            keyClick(Qt.Key_Up);
            tryCompare(text, "contentY", 0);

            let presses = 0;
            while (host.focused === text && presses < 60) {
                const before = text.contentY;
                keyClick(Qt.Key_Down);
                ++presses;
                // Each press scrolls one step (animated), the last one to the very end; a press
                // at the end moves on.
                tryVerify(() => host.focused !== text
                          || text.contentY === Math.min(before + 80, view.maximumScroll), 1000);
                if (text.contentY < view.maximumScroll - 30)
                    verify(!Fixture.screen.reachedEnd);
            }
            compare(text.contentY, view.maximumScroll);
            verify(presses > 3, "the text needs scrolling at this size");
            verify(Fixture.screen.reachedEnd);
            compare(focusedName(), "Aceptar y Continuar");
            verify(accept.available);

            keyClick(Qt.Key_Up);
            compare(host.focused, text);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Aceptar y Continuar");
            keyClick(Qt.Key_Return);
            tryCompare(view, "visible", false);
            compare(Fixture.acceptedCount, 1);
            verify(!Fixture.screen.isOpen);
            verify(Fixture.storedAccepted());
        }

        function test_acceptIgnoresEnterBeforeTheEnd() {
            openDialog(true);
            keyClick(Qt.Key_Tab);
            compare(focusedName(), "Aceptar y Continuar");
            keyClick(Qt.Key_Return);
            keyClick(Qt.Key_Select);
            wait(50);
            verify(view.opened);
            compare(Fixture.acceptedCount, 0);
            verify(!Fixture.storedAccepted());
        }

        function test_textThatFitsCountsAsReadAtOnce() {
            host.Window.window.height = 1600;
            openDialog(true, {
                    "textAreaHeight": 1400
                });
            verify(Fixture.screen.reachedEnd);
            compare(view.maximumScroll, 0);
            compare(focusedName(), "Aceptar y Continuar");
            keyClick(Qt.Key_Enter);
            tryCompare(view, "visible", false);
            compare(Fixture.acceptedCount, 1);
        }

        function test_requiredIgnoresEscapeAndClicksOutside() {
            openDialog(true);
            keyClick(Qt.Key_Escape);
            mouseClick(host, 10, 10);
            wait(200);
            verify(view.opened);
            verify(Fixture.screen.isOpen);
        }

        function test_fromTheLinkBothButtonsWorkAtOnce_data() {
            return [{
                    "tag": "Cerrar",
                    "tabs": 1,
                    "accepted": false
                }, {
                    "tag": "Aceptado",
                    "tabs": 2,
                    "accepted": true
                }];
        }

        function test_fromTheLinkBothButtonsWorkAtOnce(data) {
            openDialog(false);
            verify(Fixture.screen.reachedEnd);
            compare(Probe.accessibleName(find("termsAcceptButton")), "Aceptado");
            verify(find("termsAcceptButton").available);
            for (let i = 0; i < data.tabs; ++i)
                keyClick(Qt.Key_Tab);
            compare(focusedName(), data.tag);
            keyClick(Qt.Key_Return);
            tryCompare(view, "visible", false);
            verify(!Fixture.screen.isOpen);
            compare(Fixture.acceptedCount, data.accepted ? 1 : 0);
            compare(Fixture.storedAccepted(), data.accepted);
        }

        function test_fromTheLinkEscapeAndOutsideClickClose() {
            openDialog(false);
            keyClick(Qt.Key_Escape);
            tryCompare(view, "visible", false);
            verify(!Fixture.screen.isOpen);

            Fixture.screen.open(false);
            tryCompare(view, "opened", true);
            mouseClick(host, 10, 10);
            tryCompare(view, "visible", false);
            verify(!Fixture.screen.isOpen);
            compare(Fixture.acceptedCount, 0);
            verify(!Fixture.storedAccepted());
        }

        function test_textFrameIsRedWhileFocused() {
            openDialog(true);
            const frame = find("termsTextFrame");
            tryVerify(() => Qt.colorEqual(frame.border.color, Theme.accent));
            keyClick(Qt.Key_Tab);
            tryVerify(() => Qt.colorEqual(frame.border.color, Theme.white12));
        }

        function test_textAreaHeightFollowsTheWindow_data() {
            return [{
                    "tag": "720 high",
                    "height": 720,
                    "area": 250
                }, {
                    "tag": "400 high, compact",
                    "height": 400,
                    "area": 150
                }];
        }

        function test_textAreaHeightFollowsTheWindow(data) {
            host.Window.window.height = data.height;
            openDialog(true);
            tryCompare(find("termsTextFrame"), "height", data.area);
            // The scroll bar shows from the start, along the whole text area.
            const bar = find("termsScrollBar");
            verify(bar.visible && bar.width > 0);
            compare(bar.height, find("termsTextArea").height);
        }
    }
}
