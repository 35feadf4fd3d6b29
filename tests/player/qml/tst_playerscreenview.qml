import QtQuick
import QtTest
import Velmora.Player
import PlayerTest

Item {
    id: host

    width: 1280
    height: 720

    Component {
        id: viewComponent

        PlayerScreenView {
            anchors.fill: parent
        }
    }

    TestCase {
        name: "PlayerScreenView"
        when: windowShown

        function makeView(live, listSize) {
            const view = createTemporaryObject(viewComponent, host, {
                    "screen": Screens.make(live, listSize)
                });
            view.forceActiveFocus();
            return view;
        }

        function shown(view, name) {
            const item = findChild(view, name);
            verify(item, name);
            return item.visible;
        }

        function test_episodeShowsTrackButtonsAndItsPosition() {
            const view = makeView(false, 3);
            verify(shown(view, "overlay"));
            verify(shown(view, "audioTracksButton"));
            verify(shown(view, "subtitlesButton"));
            verify(shown(view, "backTenButton"));
            verify(shown(view, "positionRow"));
            verify(!shown(view, "liveBadge"));
            verify(!shown(view, "previousButton")); // first of its list
            verify(shown(view, "nextButton"));
        }

        function test_liveShowsItsBadgeAndNoTrackControls() {
            const view = makeView(true, 1);
            verify(shown(view, "liveBadge"));
            verify(shown(view, "previousButton"));
            verify(shown(view, "nextButton"));
            verify(!shown(view, "audioTracksButton"));
            verify(!shown(view, "subtitlesButton"));
            verify(!shown(view, "backTenButton"));
            verify(!shown(view, "positionRow"));
        }

        function test_overlayHidesAndAKeyBringsItBack() {
            const view = makeView(false, 3);
            tryVerify(() => !shown(view, "overlay"), 2000);
            keyClick(Qt.Key_Down);
            verify(shown(view, "overlay"));
        }

        function test_arrowsZapWhileTheOverlayIsHidden() {
            const view = makeView(true, 5);
            tryVerify(() => !shown(view, "overlay"), 2000);
            keyClick(Qt.Key_Right);
            compare(view.screen.currentIndex, 1);
            verify(shown(view, "overlay")); // a move shows the new title
        }

        function test_escapeAsksBeforeLeaving() {
            const view = makeView(false, 3);
            keyClick(Qt.Key_Escape);
            verify(view.screen.exitConfirmationOpen);
            const dialog = findChild(view, "exitDialog");
            tryVerify(() => dialog.opened, 2000);
            // "Salir" holds the initial focus.
            tryVerify(() => dialog.confirmButton.activeFocus, 2000);
            keyClick(Qt.Key_Return);
            verify(!view.screen.exitConfirmationOpen);
        }

        function test_lockedScreenShowsOnlyTheUnlockButton() {
            const view = makeView(false, 3);
            mouseClick(findChild(view, "lockButton"));
            verify(!shown(view, "overlay"));
            verify(!shown(view, "unlockButton"));
            keyClick(Qt.Key_Escape);
            verify(!view.screen.exitConfirmationOpen);
            mouseClick(view, 200, 200);
            verify(shown(view, "unlockButton"));
            mouseClick(findChild(view, "unlockButton"));
            verify(shown(view, "overlay"));
        }
    }
}
