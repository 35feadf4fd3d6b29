import QtQuick
import QtTest
import Velmora.Kit
import Velmora.Shell
import SeriesTest

// The window's stack in miniature: Back keys no control took go to the page.
FocusScope {
    id: host

    readonly property Item focused: Window.activeFocusItem

    width: 1280
    height: 720

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Escape || event.key === Qt.Key_Backspace)
            event.accepted = Fixture.back();
    }

    Component {
        id: viewComponent

        SeriesDetailScreenView {
            width: host.width
            height: host.height
            focus: true
            screen: Fixture.screen
        }
    }

    TestCase {
        name: "SeriesView"
        when: windowShown

        property SeriesDetailScreenView view

        function open(seasons) {
            Fixture.open(seasons);
            view = createTemporaryObject(viewComponent, host);
            verify(view);
            host.forceActiveFocus();
            tryCompare(view, "shown", seasons === null ? "error" : "details", 5000);
            tryVerify(() => view.activeFocus && host.focused !== view, 2000);
            // Rows and columns are laid out on the next frame.
            waitForRendering(view);
        }

        function find(name) {
            const found = findChild(view, name);
            verify(found, name);
            return found;
        }

        function focusedName() {
            return Probe.accessibleName(host.focused);
        }

        function test_keys_walk_chips_and_episode_rows() {
            open({"2": 3, "3": 5});
            // The first season listed is selected and has the focus.
            compare(focusedName(), "Temporada 2");
            compare(find("episodeCount").text, "Episodios (3)");
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Temporada 3");
            keyClick(Qt.Key_Return);
            compare(Fixture.screen.selectedSeason, 3);
            compare(find("episodeCount").text, "Episodios (5)");
            waitForRendering(view);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Episodio 1: Episodio 1");
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Episodio 3: Episodio 3");
            keyClick(Qt.Key_Return);
            compare(Fixture.lastOpened(), "ep_303@2");
            // The scroll follows the focus down to the last row.
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Episodio 5: Episodio 5");
            const row = host.focused;
            const scroll = find("seriesScroll");
            const bottom = row.mapToItem(scroll, 0, row.height).y;
            verify(bottom <= scroll.height, "last row visible: " + bottom);
            // Back up through the rows to the chips and on to the heart.
            for (let i = 0; i < 5; ++i)
                keyClick(Qt.Key_Up);
            compare(focusedName(), "Temporada 3");
            // The chips go up to the heart, the heart left to the back arrow and down again to
            // the selected season.
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Añadir a Favoritos");
            keyClick(Qt.Key_Left);
            compare(focusedName(), "Atrás");
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Temporada 3");
            keyClick(Qt.Key_Left);
            keyClick(Qt.Key_Return);
            compare(find("episodeCount").text, "Episodios (3)");
            compare(Fixture.closeRequests, 0);
        }

        function test_heart_by_keys() {
            open({"1": 2});
            const heart = find("heartButton");
            heart.forceActiveFocus();
            compare(heart.iconName, "favorite_border");
            keyClick(Qt.Key_Return);
            tryCompare(heart, "iconName", "favorite");
            compare(heart.toolTipText, "Quitar de Favoritos");
            verify(Fixture.storedAsFavorite());
            keyClick(Qt.Key_Return);
            tryCompare(heart, "toolTipText", "Añadir a Favoritos");
            verify(!Fixture.storedAsFavorite());
        }

        function test_back_keys_close_the_shown_details_data() {
            return [{tag: "Escape", key: Qt.Key_Escape}, {tag: "Backspace", key: Qt.Key_Backspace}];
        }
        function test_back_keys_close_the_shown_details(data) {
            open({"1": 1});
            keyClick(data.key);
            compare(Fixture.closeRequests, 1);
        }

        function test_no_seasons_shows_season_one_without_episodes() {
            open({});
            compare(focusedName(), "Temporada 1");
            compare(find("episodeCount").text, "Episodios (0)");
            verify(find("noEpisodes").visible);
        }

        function test_error_view_closes_with_its_arrow_only() {
            open(null);
            compare(focusedName(), "Reintentar");
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Atrás");
            keyClick(Qt.Key_Escape);
            keyClick(Qt.Key_Backspace);
            compare(Fixture.closeRequests, 0);
            keyClick(Qt.Key_Return);
            compare(Fixture.closeRequests, 1);
        }

        function test_error_view_retries_from_its_focused_button() {
            open(null);
            compare(focusedName(), "Reintentar");
            Fixture.answerWith({"1": 2});
            keyClick(Qt.Key_Return);
            tryCompare(view, "shown", "details", 5000);
            tryVerify(() => focusedName() === "Temporada 1", 2000);
            compare(Fixture.closeRequests, 0);
        }
    }
}
