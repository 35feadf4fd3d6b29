import QtQuick
import QtTest
import Velmora.Kit
import Velmora.Player
import PlayerTest

Item {
    id: host

    readonly property Item focused: Window.activeFocusItem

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

        function makeView(live, listSize, hideDelayMs) {
            const view = createTemporaryObject(viewComponent, host, {
                    "screen": Screens.make(live, listSize, hideDelayMs === undefined ? 150 : hideDelayMs)
                });
            view.forceActiveFocus();
            return view;
        }

        function shown(view, name) {
            const item = findChild(view, name);
            verify(item, name);
            return item.visible;
        }

        // A control as a screen reader names it.
        function control(item, name) {
            if (item.visible && Probe.accessibleName(item) === name)
                return item;
            for (let i = 0; i < item.children.length; ++i) {
                const found = control(item.children[i], name);
                if (found)
                    return found;
            }
            return null;
        }

        function focusedName() {
            return host.focused ? Probe.accessibleName(host.focused) : "";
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

        function test_titleIsShown() {
            const view = makeView(false, 3, 60000);
            const title = findChild(view, "title");
            verify(title);
            compare(title.text, "Entrada 0");
            verify(title.width > 100);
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

        function test_arrowsZapWhileTheOverlayIsHidden() {
            const view = makeView(true, 5);
            tryVerify(() => !shown(view, "overlay"), 2000);
            // The player itself holds the focus, under a name of its own.
            compare(focusedName(), "Reproductor");
            keyClick(Qt.Key_Right);
            compare(view.screen.currentIndex, 1);
            verify(shown(view, "overlay")); // a move shows the new title
        }

        // Up and Down go from row to row (top bar, centre controls, slider), Left and Right along
        // a row; the focus starts on play/pause.
        function test_arrowKeysMoveAcrossTheOverlay_data() {
            return [{
                    "tag": "starts on play/pause",
                    "live": false,
                    "keys": [],
                    "focused": "Pausar"
                }, {
                    "tag": "left along the centre",
                    "live": false,
                    "keys": [Qt.Key_Left],
                    "focused": "Retroceder 10 segundos"
                }, {
                    "tag": "stays at the row's end",
                    "live": false,
                    "keys": [Qt.Key_Left, Qt.Key_Left],
                    "focused": "Retroceder 10 segundos"
                }, {
                    "tag": "right to next",
                    "live": false,
                    "keys": [Qt.Key_Right, Qt.Key_Right],
                    "focused": "Episodio siguiente"
                }, {
                    "tag": "down to the slider",
                    "live": false,
                    "keys": [Qt.Key_Down],
                    "focused": "Posición"
                }, {
                    "tag": "slider back up",
                    "live": false,
                    "keys": [Qt.Key_Down, Qt.Key_Up],
                    "focused": "Pausar"
                }, {
                    "tag": "up to the top bar",
                    "live": false,
                    "keys": [Qt.Key_Up],
                    "focused": "Bloquear Pantalla"
                }, {
                    "tag": "along the top bar",
                    "live": false,
                    "keys": [Qt.Key_Up, Qt.Key_Right, Qt.Key_Right],
                    "focused": "Silenciar"
                }, {
                    "tag": "top bar to back",
                    "live": false,
                    "keys": [Qt.Key_Up, Qt.Key_Left],
                    "focused": "Atrás"
                }, {
                    "tag": "top bar's last to the centre",
                    "live": false,
                    "keys": [Qt.Key_Up, Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_Right,
                        Qt.Key_Right, Qt.Key_Right, Qt.Key_Right, Qt.Key_Down],
                    "focused": "Episodio siguiente"
                }, {
                    "tag": "top bar down past the centre's row",
                    "live": false,
                    "keys": [Qt.Key_Up, Qt.Key_Down, Qt.Key_Down],
                    "focused": "Posición"
                }, {
                    "tag": "live: previous channel",
                    "live": true,
                    "keys": [Qt.Key_Left],
                    "focused": "Canal anterior"
                }, {
                    "tag": "live: nothing below the centre",
                    "live": true,
                    "keys": [Qt.Key_Down],
                    "focused": "Pausar"
                }];
        }

        function test_arrowKeysMoveAcrossTheOverlay(data) {
            const view = makeView(data.live, 5, 60000);
            for (const key of data.keys)
                keyClick(key);
            compare(focusedName(), data.focused);
            verify(shown(view, "overlay"));
        }

        // Enter, Select and Space press the focused control.
        function test_enterPressesTheFocusedControl() {
            const view = makeView(true, 5, 60000);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Canal siguiente");
            keyClick(Qt.Key_Return);
            compare(view.screen.currentIndex, 1);
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Right); // favourite
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Silenciar");
            keyClick(Qt.Key_Select);
            verify(view.screen.muted);
            compare(focusedName(), "Activar Sonido");
            keyClick(Qt.Key_Space);
            verify(!view.screen.muted);
        }

        // A control that had the focus when the overlay hid takes no key: the key only shows the
        // overlay again.
        function test_hiddenOverlayKeyOnlyShowsIt_data() {
            return [{
                    "tag": "play/pause, Enter",
                    "control": "Pausar",
                    "key": Qt.Key_Return
                }, {
                    "tag": "picture in picture, Space",
                    "control": "Minimizar (PiP)",
                    "key": Qt.Key_Space
                }, {
                    "tag": "full screen, Enter",
                    "control": "Pantalla Completa",
                    "key": Qt.Key_Enter
                }, {
                    "tag": "subtitles, Select",
                    "control": "Subtítulos",
                    "key": Qt.Key_Select
                }, {
                    "tag": "slider focused by a click, Right",
                    "control": "Posición",
                    "key": Qt.Key_Right,
                    "click": true
                }];
        }

        function test_hiddenOverlayKeyOnlyShowsIt(data) {
            const view = makeView(false, 3);
            const item = control(view, data.control);
            verify(item, data.control);
            if (data.click)
                mouseClick(item, item.width / 3, item.height / 2);
            else
                item.forceActiveFocus(Qt.TabFocusReason);
            verify(item.activeFocus);
            tryVerify(() => !shown(view, "overlay"), 2000);
            Screens.clearCalls();
            keyClick(data.key);
            verify(shown(view, "overlay"));
            compare(Screens.calls(), []);
            verify(!view.screen.pip);
            verify(!view.screen.fullScreen);
            const menu = findChild(view, "trackMenu");
            verify(!menu || !menu.opened);
            // The overlay gives the focus back to that control.

            verify(item.activeFocus);
        }

        // Picture in picture, entered and left by keys alone; other keys do nothing there.
        function test_keysLeavePictureInPicture_data() {
            return [{
                    "tag": "Escape",
                    "key": Qt.Key_Escape
                }, {
                    "tag": "Backspace",
                    "key": Qt.Key_Backspace
                }, {
                    "tag": "Return",
                    "key": Qt.Key_Return
                }];
        }

        function test_keysLeavePictureInPicture(data) {
            const view = makeView(true, 5, 60000);
            keyClick(Qt.Key_Up);
            const pipButton = control(view, "Minimizar (PiP)");
            while (!pipButton.activeFocus && focusedName() !== "Pantalla Completa")
                keyClick(Qt.Key_Right);
            verify(pipButton.activeFocus);
            keyClick(Qt.Key_Return);
            verify(view.screen.pip);
            Screens.clearCalls();
            for (const key of [Qt.Key_Space, Qt.Key_Right, Qt.Key_Tab])
                keyClick(key);
            verify(view.screen.pip);
            verify(!shown(view, "overlay"));
            compare(view.screen.currentIndex, 0);

            keyClick(data.key);
            verify(!view.screen.pip);
            verify(!view.screen.exitConfirmationOpen);
            compare(Screens.calls(), []);
            compare(focusedName(), "Reproductor");
            // The next key shows the overlay, on the control left.
            keyClick(Qt.Key_Down);
            verify(shown(view, "overlay"));
            compare(focusedName(), "Minimizar (PiP)");
        }

        // The lock, by keys alone: a key shows the unlock button and gives it the focus, other
        // keys do nothing more, and Return on the button unlocks, back to the lock's button.
        function test_keysUnlockTheLockedScreen() {
            const view = makeView(false, 3, 60000);
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Bloquear Pantalla");
            keyClick(Qt.Key_Return);
            verify(view.screen.locked);
            verify(!shown(view, "overlay"));
            verify(!shown(view, "unlockButton"));
            for (const key of [Qt.Key_Escape, Qt.Key_Right, Qt.Key_Tab, Qt.Key_Backspace]) {
                keyClick(key);
                verify(view.screen.locked);
                verify(!view.screen.exitConfirmationOpen);
                verify(shown(view, "unlockButton"));
                compare(focusedName(), "Desbloquear");
            }
            verify(!shown(view, "overlay"));
            keyClick(Qt.Key_Return);
            verify(!view.screen.locked);
            verify(shown(view, "overlay"));
            verify(!shown(view, "unlockButton"));
            compare(focusedName(), "Bloquear Pantalla");
        }

        function test_doubleClickOnlyFlipsFullScreen() {
            const view = makeView(false, 3, 60000);
            mouseDoubleClickSequence(view, 640, 500);
            verify(view.screen.fullScreen);
            wait(Theme.doubleClickInterval + 100);
            verify(view.screen.controlsVisible);
            // A single click still flips the overlay, once the double-click interval is over.
            mouseClick(view, 640, 500);
            tryVerify(() => !view.screen.controlsVisible, 2000);
        }

        function test_escapeAsksBeforeLeaving() {
            const view = makeView(false, 3);
            keyClick(Qt.Key_Escape);
            verify(view.screen.exitConfirmationOpen);
            const dialog = findChild(view, "exitDialog");
            tryVerify(() => dialog.opened, 2000);
            // "Salir" holds the initial focus, red on white.
            tryVerify(() => dialog.confirmButton.activeFocus, 2000);
            tryVerify(() => Qt.colorEqual(dialog.confirmButton.contentItem.color, Theme.accent), 2000);
            keyClick(Qt.Key_Return);
            verify(!view.screen.exitConfirmationOpen);
            // The screen below takes the focus back at once; the closing question must not pull
            // it into the view that is going.
            host.forceActiveFocus();
            tryVerify(() => !dialog.visible, 2000);
            verify(host.activeFocus);
        }

        // The engine reports its lists again whenever a track's state changes: the row under the
        // user's keys keeps the focus, not even passing elsewhere for a moment (keys-only runs
        // follow every move), whether the rows stay, change or end sooner.
        function test_trackMenuKeepsTheFocusedRowAsTheListsCome() {
            const view = makeView(false, 3, 60000);
            Screens.reportAudioTracks(["Inglés", "Español"]);
            mouseClick(findChild(view, "audioTracksButton"));
            const menu = findChild(view, "trackMenu");
            tryVerify(() => menu.opened, 2000);
            tryVerify(() => focusedName() === "Audio Automático (Default)", 2000);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Pista no");
            const moves = [];
            const follow = () => moves.push(focusedName());
            host.focusedChanged.connect(follow);
            for (const titles of [["Inglés", "Español"], ["Inglés 5.1", "Español"], ["Inglés 5.1"]]) {
                Screens.reportAudioTracks(titles);
                wait(50);
                compare(focusedName(), "Pista no", titles.join());
            }
            host.focusedChanged.disconnect(follow);
            compare(moves, []);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Inglés 5.1");
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Inglés 5.1"); // the last row
        }

        function test_lockedScreenShowsOnlyTheUnlockButton() {
            const view = makeView(false, 3);
            mouseClick(findChild(view, "lockButton"));
            verify(!shown(view, "overlay"));
            verify(!shown(view, "unlockButton"));
            mouseClick(view, 200, 200);
            tryVerify(() => shown(view, "unlockButton"), 2000);
            mouseClick(findChild(view, "unlockButton"));
            verify(shown(view, "overlay"));
        }
    }
}
