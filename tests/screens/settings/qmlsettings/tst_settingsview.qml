import QtQuick
import QtTest
import Velmora.Kit
import SettingsTest
import Velmora.Settings

Item {
    id: host

    readonly property Item focused: Window.activeFocusItem

    width: 1280
    height: 720

    Component {
        id: pageComponent

        SettingsPanelView {
            width: host.width
            height: host.height
            focus: true
            page: Fixture.settings
        }
    }

    TestCase {
        name: "SettingsView"
        when: windowShown

        property SettingsPanelView page

        function init() {
            Fixture.start();
            page = createTemporaryObject(pageComponent, host);
            verify(page);
            page.forceActiveFocus();
            waitForRendering(page);
        }

        function find(name) {
            const found = findChild(page, name);
            verify(found, name);
            return found;
        }

        function focusedName() {
            return Probe.accessibleName(host.focused);
        }

        function keys(...list) {
            for (const k of list) {
                keyClick(k);
                wait(0);
            }
        }

        function typeText(text) {
            for (const c of text)
                keyClick(c);
        }

        function waitOpened(name) {
            const dialog = find(name);
            tryCompare(dialog, "opened", true);
            return dialog;
        }

        function waitClosed(name) {
            tryCompare(find(name), "visible", false);
        }

        function test_menu_and_account_section() {
            compare(focusedName(), "Mi Cuenta");
            tryCompare(find("accountSection").children[2], "visible", false);
            const rows = find("accountSection");
            tryVerify(() => Fixture.settings.accountRows.length === 5);
            keys(Qt.Key_Down, Qt.Key_Down, Qt.Key_Down);
            compare(focusedName(), "Actualizar App");
            keyClick(Qt.Key_Return);
            compare(Fixture.settings.section, 3);
            verify(find("updateSection").visible);
            verify(!rows.visible);
            compare(find("versionLine").text, "Velmora Player - Versión actual: 1.0.0");
        }

        function test_pin_created_then_guarded_actions() {
            keys(Qt.Key_Down, Qt.Key_Return, Qt.Key_Right);
            compare(focusedName(), "Nuevo PIN");
            typeText("0123");
            keys(Qt.Key_Down);
            compare(focusedName(), "Crear PIN");
            keyClick(Qt.Key_Return);
            // The blocking dialog opens at once; a tick then "Cancelar" keeps the empty list.
            waitOpened("blockCategoriesDialog");
            compare(focusedName(), "Buscar categoría");
            keys(Qt.Key_Down, Qt.Key_Down);
            compare(focusedName(), "Noticias");
            keyClick(Qt.Key_Space);
            keys(Qt.Key_Down, Qt.Key_Down);
            compare(focusedName(), "Cancelar");
            keyClick(Qt.Key_Return);
            waitClosed("blockCategoriesDialog");
            compare(Fixture.settings.blockedCategories, []);

            // "Modificar Categorías" has the focus now: a wrong PIN closes the prompt and opens
            // nothing.
            verify(Fixture.settings.pinSet);
            tryCompare(host, "focused", findChild(page, "modifyButton"));
            keyClick(Qt.Key_Return);
            waitOpened("settingsPinPrompt");
            typeText("9999");
            keyClick(Qt.Key_Return);
            waitClosed("settingsPinPrompt");
            tryCompare(Fixture, "message", "PIN Incorrecto");
            verify(!find("blockCategoriesDialog").visible);
            compare(focusedName(), "Modificar Categorías");

            // The right PIN: the dialog, a search, a tick in another tab, "Aceptar y Guardar".
            keyClick(Qt.Key_Return);
            waitOpened("settingsPinPrompt");
            typeText("0123");
            keyClick(Qt.Key_Return);
            waitOpened("blockCategoriesDialog");
            typeText("zz");
            verify(find("noCategories").visible);
            keys(Qt.Key_Backspace, Qt.Key_Backspace);
            verify(!find("noCategories").visible);
            // A person's next key comes after the list is drawn again.
            waitForRendering(find("blockCategoriesDialog").contentItem);
            keys(Qt.Key_Down);
            compare(focusedName(), "TV en Vivo");
            keys(Qt.Key_Right);
            compare(focusedName(), "Películas");
            keys(Qt.Key_Return, Qt.Key_Down);
            compare(focusedName(), "Estrenos");
            keyClick(Qt.Key_Space);
            keys(Qt.Key_Down, Qt.Key_Right);
            compare(focusedName(), "Aceptar y Guardar");
            keyClick(Qt.Key_Return);
            waitClosed("blockCategoriesDialog");
            tryCompare(Fixture.settings, "blockedCategories", ["10"]);
            compare(Fixture.message, "Categorías bloqueadas actualizadas.");

            // "Eliminar PIN" with the right PIN: back to the creation form.
            keys(Qt.Key_Right);
            compare(focusedName(), "Eliminar PIN");
            keyClick(Qt.Key_Return);
            waitOpened("settingsPinPrompt");
            typeText("0123");
            keyClick(Qt.Key_Return);
            tryCompare(Fixture.settings, "pinSet", false);
            compare(Fixture.settings.blockedCategories, []);
            verify(find("newPinField").visible);
            tryCompare(host, "focused", find("newPinField"));
        }

        function test_history_reset_asks_first() {
            keys(Qt.Key_Down, Qt.Key_Down, Qt.Key_Return, Qt.Key_Right);
            compare(focusedName(), "Limpiar Historial");
            keyClick(Qt.Key_Return);
            waitOpened("resetHistoryDialog");
            compare(focusedName(), "Sí, Borrar");
            // Red on white, as the other confirming buttons while focused.
            tryVerify(() => Qt.colorEqual(host.focused.contentItem.color, Theme.accent));
            keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Return);
            waitClosed("resetHistoryDialog");
            compare(Fixture.historySize(), 1);
            compare(focusedName(), "Limpiar Historial");

            keyClick(Qt.Key_Return);
            waitOpened("resetHistoryDialog");
            keyClick(Qt.Key_Return);
            tryCompare(Fixture, "message", "Historial limpiado correctamente.");
            compare(Fixture.historySize(), 0);
        }
    }
}
