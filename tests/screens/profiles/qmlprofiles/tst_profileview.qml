import QtQuick
import QtTest
import Velmora.Kit
import Velmora.Shell
import ProfilesTest
import Velmora.Profiles

Item {
    id: host

    readonly property Item focused: Window.activeFocusItem

    width: 1280
    height: 720

    Component {
        id: viewComponent

        MainShellView {
            width: host.width
            height: host.height
            screen: Fixture.shell
        }
    }

    TestCase {
        name: "ProfileView"
        when: windowShown

        property MainShellView view

        function cleanup() {
            host.height = 720;
        }

        // The shell over a store holding "Principal" and `names`, on its home page with the
        // focus on the rail.
        function showShell(names, avatars) {
            Fixture.reset(names, avatars === undefined ? 4 : avatars);
            view = createTemporaryObject(viewComponent, host);
            verify(view);
            findChild(view, "rail").forceActiveFocus();
            waitForRendering(view);
        }

        function focusedName() {
            return Probe.accessibleName(host.focused);
        }

        function page() {
            return findChild(view, "profilesPage");
        }

        // From "Inicio" on the rail down to "Perfiles", chosen, and Right into its first tile.
        function openProfilesByKeys(tiles) {
            compare(focusedName(), "Inicio");
            for (let i = 0; i < 6; ++i)
                keyClick(Qt.Key_Down);
            compare(focusedName(), "Perfiles");
            keyClick(Qt.Key_Return);
            tryVerify(() => page() !== null && findChild(page(), "profileTile" + (tiles - 1)) !== null,
                      3000);
            keyClick(Qt.Key_Right);
        }

        function tileNames() {
            const names = [];
            for (let i = 0; findChild(page(), "profileTile" + i) !== null; ++i)
                names.push(findChild(page(), "profileTile" + i).name);
            return names;
        }

        function test_chooseAProfileByKeys() {
            showShell(["Ana", "Eva"]);
            openProfilesByKeys(3);
            compare(findChild(page(), "pageTitle").text, "¿Quién está viendo ahora?");
            compare(focusedName(), "Principal");
            // The focused tile's name turns red (over 200 ms); the others stay grey.
            const first = findChild(page(), "profileTile0");
            tryVerify(() => Qt.colorEqual(findChild(first, "tileName").color, Theme.accent), 1000);
            verify(!Qt.colorEqual(findChild(findChild(page(), "profileTile1"), "tileName").color,
                                  Theme.accent));
            compare(findChild(first, "focusRing").opacity > 0, true);

            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Agregar Perfil");
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Administrar Perfiles");
            keyClick(Qt.Key_Up);
            verify(host.focused instanceof ProfileTile);
            // Left from the first tile reaches the rail.
            for (let i = 0; i < 4 && focusedName() !== "Principal"; ++i)
                keyClick(Qt.Key_Left);
            compare(focusedName(), "Principal");
            keyClick(Qt.Key_Left);
            compare(focusedName(), "Perfiles");
            verify(findChild(view, "rail").activeFocus);

            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Ana");
            keyClick(Qt.Key_Return);
            tryCompare(Fixture.shell, "selectedPage", MainShell.HomePage, 3000);
            compare(Fixture.shell.activeProfile.name, "Ana");
            compare(Fixture.storedActiveName(), "Ana");
            tryVerify(() => findChild(view, "homePage") !== null);
            compare(findChild(findChild(view, "rail"), "profileName").text, "Ana");
        }

        function test_createAProfileByKeys() {
            showShell(["Ana"], 5);
            openProfilesByKeys(2);
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Agregar Perfil");
            const dialog = findChild(view, "createProfileDialog");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "opened", true);
            compare(focusedName(), "Nombre del perfil");
            // The vendor's five avatars, the first one chosen.
            tryCompare(Fixture.shell.profilePicker.avatarChoices, "length", 5);
            compare(dialog.selectedAvatar, 0);

            // Enter on the field asks for the on-screen keyboard and types nothing.
            keyClick(Qt.Key_Return);
            compare(Fixture.keyboardRequests, 1);
            compare(dialog.nameField.text, "");

            // Blanks only: "Guardar" keeps the dialog open and creates nothing.
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Space);
            keyClick(Qt.Key_Down);
            verify(focusedName().startsWith("Avatar "));
            keyClick(Qt.Key_Down);
            for (let i = 0; i < 2 && focusedName() !== "Guardar"; ++i)
                keyClick(Qt.Key_Right);
            compare(focusedName(), "Guardar");
            keyClick(Qt.Key_Return);
            wait(100);
            verify(dialog.opened);
            compare(Fixture.storedNames(), ["Principal", "Ana"]);

            // Back up to the field, a name, the third avatar, and "Guardar".
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Nombre del perfil");
            keyClick(Qt.Key_End);
            keyClick("L");
            keyClick("u");
            keyClick("z");
            keyClick(Qt.Key_Down);
            while (focusedName() !== "Avatar 1")
                keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Avatar 3");
            compare(dialog.selectedAvatar, 0); // focus alone does not choose
            keyClick(Qt.Key_Return);
            compare(dialog.selectedAvatar, 2);
            keyClick(Qt.Key_Down);
            for (let i = 0; i < 2 && focusedName() !== "Guardar"; ++i)
                keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false, 2000);
            compare(Fixture.storedNames(), ["Principal", "Ana", "Luz"]);
            compare(Fixture.storedAvatar(2), Fixture.shell.profilePicker.avatarChoices[2]);
            // Neither chosen nor active; the page stays, the new profile ends the row, and the
            // add tile has the focus again.
            compare(Fixture.shell.selectedPage, MainShell.ProfilesPage);
            compare(Fixture.storedActiveName(), "Principal");
            tryVerify(() => tileNames().length === 3);
            compare(tileNames(), ["Principal", "Ana", "Luz"]);
            compare(focusedName(), "Agregar Perfil");

            // A new opening starts empty; "Cancelar" creates nothing.
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "opened", true);
            compare(dialog.nameField.text, "");
            compare(dialog.selectedAvatar, 0);
            keyClick("X");
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            for (let i = 0; i < 2 && focusedName() !== "Cancelar"; ++i)
                keyClick(Qt.Key_Left);
            compare(focusedName(), "Cancelar");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false, 2000);
            compare(Fixture.storedNames(), ["Principal", "Ana", "Luz"]);
            compare(focusedName(), "Agregar Perfil");
        }

        function test_manageAndDeleteByKeys() {
            showShell(["Ana"]);
            openProfilesByKeys(2);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Administrar Perfiles");
            keyClick(Qt.Key_Return);
            compare(findChild(page(), "pageTitle").text, "Administrar Perfiles");
            compare(focusedName(), "Listo");
            verify(!findChild(page(), "addTile").visible);
            verify(findChild(findChild(page(), "profileTile1"), "deleteCover").visible);

            // The delete question; "Cancelar" keeps the profile.
            keyClick(Qt.Key_Up);
            for (let i = 0; i < 2 && focusedName() !== "Eliminar Ana"; ++i)
                keyClick(Qt.Key_Right);
            compare(focusedName(), "Eliminar Ana");
            const dialog = findChild(view, "deleteProfileDialog");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "opened", true);
            compare(dialog.title, "¿Eliminar Perfil?");
            compare(dialog.text,
                    "¿Estás seguro de que deseas eliminar el perfil de \"Ana\"? Se perderá todo su historial.");
            compare(focusedName(), "Eliminar");
            keyClick(Qt.Key_Left);
            compare(focusedName(), "Cancelar");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false, 2000);
            compare(Fixture.storedNames(), ["Principal", "Ana"]);
            compare(focusedName(), "Eliminar Ana");

            // "Eliminar": gone from store and row, manage mode stays, the neighbour has the focus.
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false, 2000);
            compare(Fixture.storedNames(), ["Principal"]);
            tryVerify(() => tileNames().length === 1);
            verify(Fixture.shell.profilePicker.manageMode);
            tryCompare(host, "focused", findChild(page(), "profileTile0"));

            // The only profile left: a message, no question.
            keyClick(Qt.Key_Return);
            compare(Fixture.message, "No puedes eliminar el único perfil activo.");
            wait(200);
            verify(!dialog.opened);

            // "Listo" brings the add tile back.
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Listo");
            keyClick(Qt.Key_Return);
            compare(findChild(page(), "pageTitle").text, "¿Quién está viendo ahora?");
            verify(findChild(page(), "addTile").visible);

            // Manage mode again, then away and back: normal mode.
            keyClick(Qt.Key_Return);
            verify(Fixture.shell.profilePicker.manageMode);
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Left);
            compare(focusedName(), "Perfiles");
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Return); // "Mis Favoritos"
            tryVerify(() => findChild(view, "favoritesPage") !== null);
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Return);
            tryVerify(() => page() !== null);
            verify(!Fixture.shell.profilePicker.manageMode);
            compare(findChild(page(), "pageTitle").text, "¿Quién está viendo ahora?");
            verify(findChild(page(), "addTile").visible);
        }

        function test_compactWindowsHaveSmallerCircles_data() {
            return [{
                    "tag": "720 high",
                    "height": 720,
                    "circle": 108
                }, {
                    "tag": "449 high",
                    "height": 449,
                    "circle": 72
                }];
        }

        function test_compactWindowsHaveSmallerCircles(data) {
            showShell([]);
            host.height = data.height;
            Fixture.shell.selectPage(MainShell.ProfilesPage);
            tryVerify(() => page() !== null);
            compare(findChild(page(), "profileTile0").circleSize, data.circle);
            compare(findChild(page(), "addTile").circleSize, data.circle);
        }
    }
}
