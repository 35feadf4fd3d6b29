import QtQuick
import QtTest
import Velmora.Kit
import Velmora.Shell
import ChromeTest

Item {
    id: host

    readonly property Item focused: Window.activeFocusItem

    width: 1280
    height: 720

    Component {
        id: railComponent

        SideNavigationRail {
            height: host.height
            profileName: "Ana"
        }
    }

    Component {
        id: loadingComponent

        ShellLoadingView {
            anchors.fill: parent
        }
    }

    Component {
        id: logoutComponent

        LogoutConfirmDialog {}
    }

    Component {
        id: expiryComponent

        ExpiryWarningDialog {
            daysLeft: 3
        }
    }

    Component {
        id: exitComponent

        ExitConfirmDialog {}
    }

    SignalSpy {
        id: activations

        signalName: "pageActivated"
    }

    SignalSpy {
        id: answers

        signalName: "answered"
    }

    TestCase {
        name: "ShellChrome"
        when: windowShown

        function init() {
            host.Window.window.height = 720;
            mouseMove(host, host.width - 10, host.height - 10); // away from the rail
        }

        function makeRail(properties) {
            const rail = createTemporaryObject(railComponent, host, properties || {});
            activations.clear();
            activations.target = rail;
            rail.forceActiveFocus();
            // The column places its entries on the next frame.
            tryVerify(() => entry(rail, 8).y > entry(rail, 7).y);
            return rail;
        }

        function entry(rail, index) {
            const item = findChild(rail, "railEntry" + index);
            verify(item, "entry " + index);
            return item;
        }

        function focusedName() {
            return host.focused ? Probe.accessibleName(host.focused) : "";
        }

        function test_railCompactFollowsTheWindowHeightOnly_data() {
            return [{
                    "tag": "1280 by 720",
                    "height": 720,
                    "compact": false,
                    "width": 80
                }, {
                    "tag": "1280 by 480, pages not compact yet",
                    "height": 480,
                    "compact": true,
                    "width": 65
                }];
        }

        function test_railCompactFollowsTheWindowHeightOnly(data) {
            host.Window.window.height = data.height;
            const rail = makeRail();
            compare(rail.compact, data.compact);
            compare(Theme.isCompact(data.height), false);
            tryCompare(rail, "width", data.width);
            // All nine entries show without scrolling, down to the smallest usual window.
            const logout = entry(rail, 8);
            verify(logout.mapToItem(rail, 0, logout.height).y <= rail.height);
        }

        function test_hoverWidensAndShowsLabelsFocusDoesNot() {
            const rail = makeRail();
            const home = entry(rail, 0);
            entry(rail, 3).forceActiveFocus();
            wait(300);
            compare(rail.width, 80);
            compare(home.labelOpacity, 0);

            mouseMove(rail, 30, 300);
            tryCompare(rail, "width", 220);
            tryCompare(home, "labelOpacity", 1);

            mouseMove(host, host.width - 10, 300);
            tryCompare(rail, "width", 80);
            tryCompare(home, "labelOpacity", 0);
        }

        function test_entriesCarryTheirLabels() {
            const rail = makeRail();
            const labels = ["Inicio", "Buscar", "TV en Vivo", "Películas", "Series", "Mis Favoritos",
                            "Perfiles", "Ajustes", "Cerrar Sesión"];
            for (let i = 0; i < labels.length; ++i)
                compare(Probe.accessibleName(entry(rail, i)), labels[i]);
        }

        function test_activationReportsTheIndex_data() {
            return [{
                    "tag": "Enter",
                    "index": 2,
                    "how": Qt.Key_Return
                }, {
                    "tag": "Select",
                    "index": 7,
                    "how": Qt.Key_Select
                }, {
                    "tag": "click",
                    "index": 4,
                    "how": 0
                }, {
                    "tag": "click on logout",
                    "index": 8,
                    "how": 0
                }];
        }

        function test_activationReportsTheIndex(data) {
            const rail = makeRail();
            const item = entry(rail, data.index);
            if (data.how) {
                item.forceActiveFocus();
                keyClick(data.how);
            } else {
                mouseClick(item, 30, item.height / 2);
            }
            compare(activations.count, 1);
            compare(activations.signalArguments[0][0], data.index);
        }

        function test_onlyTheSelectedPageIsMarked_data() {
            return [{
                    "tag": "films",
                    "selected": 3,
                    "marked": 3
                }, {
                    "tag": "logout never",
                    "selected": 8,
                    "marked": -1
                }];
        }

        function test_onlyTheSelectedPageIsMarked(data) {
            const rail = makeRail({
                    "selectedPage": data.selected
                });
            for (let i = 0; i <= 8; ++i) {
                const item = entry(rail, i);
                compare(item.selected, i === data.marked, "entry " + i);
                compare(findChild(item, "selectionBar").visible, i === data.marked, "bar " + i);
            }
        }

        function test_upAndDownMoveThroughTheEntries_data() {
            return [{
                    "tag": "starts on the selected page",
                    "keys": [],
                    "focused": "Películas"
                }, {
                    "tag": "down",
                    "keys": [Qt.Key_Down],
                    "focused": "Series"
                }, {
                    "tag": "across the gap",
                    "keys": [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down],
                    "focused": "Perfiles"
                }, {
                    "tag": "stays on the last",
                    "keys": [Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down, Qt.Key_Down,
                        Qt.Key_Down, Qt.Key_Down],
                    "focused": "Cerrar Sesión"
                }, {
                    "tag": "up",
                    "keys": [Qt.Key_Up, Qt.Key_Up, Qt.Key_Up],
                    "focused": "Inicio"
                }, {
                    "tag": "stays on the first",
                    "keys": [Qt.Key_Up, Qt.Key_Up, Qt.Key_Up, Qt.Key_Up],
                    "focused": "Inicio"
                }];
        }

        function test_upAndDownMoveThroughTheEntries(data) {
            const rail = makeRail({
                    "selectedPage": 3
                });
            for (const key of data.keys)
                keyClick(key);
            compare(focusedName(), data.focused);
            compare(rail.width, 80);
        }

        function test_loadingViewShowsThePercentage_data() {
            return [{
                    "tag": "start",
                    "progress": 0,
                    "text": "0%"
                }, {
                    "tag": "half",
                    "progress": 0.5,
                    "text": "50%"
                }, {
                    "tag": "a tick that binary fractions put just below",
                    "progress": 0.29,
                    "text": "29%"
                }, {
                    "tag": "truncated",
                    "progress": 0.999,
                    "text": "99%"
                }, {
                    "tag": "full",
                    "progress": 1,
                    "text": "100%"
                }];
        }

        function test_loadingViewShowsThePercentage(data) {
            const view = createTemporaryObject(loadingComponent, host, {
                    "loadProgress": data.progress
                });
            compare(findChild(view, "percentage").text, data.text);
            compare(findChild(view, "progressFill").width, 300 * data.progress);
        }

        function test_loadingViewFallsBackToTheTvIcon_data() {
            return [{
                    "tag": "no logo",
                    "logo": ""
                }, {
                    "tag": "logo fails",
                    "logo": "file:///nonexistent/velmora/logo.png"
                }];
        }

        function test_loadingViewFallsBackToTheTvIcon(data) {
            if (data.logo.length > 0)
                ignoreWarning(new RegExp("Cannot open: " + data.logo));
            const view = createTemporaryObject(loadingComponent, host, {
                    "logoUrl": data.logo
                });
            tryVerify(() => findChild(view, "fallbackIcon").visible);
            verify(!findChild(view, "logo").visible);
            compare(findChild(view, "fallbackIcon").text, "live_tv");
        }

        function openDialog(component) {
            const dialog = createTemporaryObject(component, host);
            answers.clear();
            answers.target = dialog;
            dialog.open();
            tryVerify(() => dialog.opened);
            return dialog;
        }

        function test_dialogs_data() {
            return [{
                    "tag": "logout",
                    "component": logoutComponent,
                    "title": "Cerrar Sesión",
                    "text": "¿Deseas cerrar tu sesión en VelMora?",
                    "cancel": "Cancelar",
                    "confirm": "Cerrar Sesión",
                    "outsideAnswersNo": true
                }, {
                    "tag": "exit",
                    "component": exitComponent,
                    "title": "Salir de Velmora Player",
                    "text": "¿Estás seguro de que deseas salir de la aplicación?",
                    "cancel": "Cancelar",
                    "confirm": "Salir",
                    "outsideAnswersNo": true
                }, {
                    "tag": "expiry",
                    "component": expiryComponent,
                    "title": "Aviso Importante",
                    "text": "Tu cuenta está por expirar en 3 día(s). Contacta a tu proveedor para renovar el servicio.",
                    "cancel": "",
                    "confirm": "Entendido",
                    "outsideAnswersNo": false
                }];
        }

        function test_dialogs(data) {
            let dialog = openDialog(data.component);
            compare(dialog.title, data.title);
            compare(dialog.text, data.text);
            compare(dialog.cancelButton.visible, data.cancel.length > 0);
            if (data.cancel.length > 0)
                compare(dialog.cancelButton.text, data.cancel);
            compare(dialog.confirmButton.text, data.confirm);
            compare(focusedName(), data.confirm);
            compare(host.focused, dialog.confirmButton);
            keyClick(Qt.Key_Return);
            compare(answers.count, 1);
            compare(answers.signalArguments[0][0], true);
            tryVerify(() => !dialog.visible);

            dialog = openDialog(data.component);
            mouseClick(host, 10, 10);
            if (data.outsideAnswersNo) {
                tryCompare(answers, "count", 1); // once the closing transition ends
                compare(answers.signalArguments[0][0], false);
                tryVerify(() => !dialog.visible);
            } else {
                wait(200);
                compare(answers.count, 0);
                verify(dialog.visible);
            }
        }
    }
}
