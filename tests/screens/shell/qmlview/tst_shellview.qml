import QtQuick
import QtTest
import Velmora.Kit
import Velmora.Shell
import ShellTest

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
        name: "ShellView"
        when: windowShown

        property MainShellView view

        SignalSpy {
            id: signedOut
            signalName: "signedOut"
        }

        function init() {
            Fixture.reset();
            view = createTemporaryObject(viewComponent, host);
            verify(view);
            view.forceActiveFocus();
        }

        function find(name, from) {
            const found = findChild(from || view, name);
            verify(found, name);
            return found;
        }

        // Fills a list and waits until the home page has made its cards.
        function fill(list, count, prefix) {
            Fixture.fill(list, count, prefix || "");
            settle();
        }
        function fillSlides(featured, sponsors) {
            Fixture.fillSlides(featured, sponsors);
            settle();
        }
        function settle() {
            const home = find("homePage");
            tryVerify(() => !home.sectionWaiting, 2000);
            waitForRendering(view);
        }

        function focusedName() {
            return Probe.accessibleName(host.focused);
        }

        function rails() {
            const out = [];
            const home = find("homePage");
            const stack = [home];
            while (stack.length > 0) {
                const item = stack.pop();
                if (item instanceof ContentRail)
                    out.push(item);
                for (let i = 0; i < item.children.length; ++i)
                    stack.push(item.children[i]);
            }
            return out;
        }

        function railTitled(title) {
            const all = rails();
            for (let i = 0; i < all.length; ++i) {
                if (all[i].title === title)
                    return all[i];
            }
            fail("no rail " + title);
        }

        // The rail's row once it and its first cards have been made (in the background).
        function rowOf(rail) {
            tryVerify(() => findChild(rail, "railRow") !== null, 3000, "row of " + rail.title);
            const row = findChild(rail, "railRow");
            tryVerify(() => row.count === 0 || row.itemAtIndex(0) !== null, 3000);
            return row;
        }

        function test_railsShowOnlyListsWithItems() {
            fill("movies", 1);
            const movies = railTitled("Películas de Estreno");
            const events = railTitled("🔴 Próximos Eventos");
            waitForRendering(view);
            verify(movies.visible);
            verify(!events.visible);
            compare(events.height, 0);
            compare(rowOf(movies).count, 1);
        }

        // A reload the panel failed empties the rails; lists that come back wait for their turn
        // again rather than all making their cards in one frame.
        function test_railsRefilledAfterEmptyingAreMadeOneAtATime() {
            const lists = ["events", "movies", "series"];
            lists.forEach(list => fill(list, 5));
            lists.forEach(list => Fixture.fill(list, 0));
            waitForRendering(view);
            lists.forEach(list => Fixture.fill(list, 5));
            verify(find("homePage").sectionWaiting);
            verify(!railTitled("Series de Estreno").ready);
            settle();
            compare(rowOf(railTitled("Series de Estreno")).count, 5);
        }

        function test_titlesWithPróximosAreRed_data() {
            return [{
                    "tag": "events rail",
                    "title": "🔴 Próximos Eventos",
                    "red": true
                }, {
                    "tag": "a category named so",
                    "title": "Estrenos Próximos",
                    "red": true
                }, {
                    "tag": "any other",
                    "title": "Seguir Viendo",
                    "red": false
                }];
        }

        function test_titlesWithPróximosAreRed(data) {
            const rail = createTemporaryObject(railComponent, host, {
                "title": data.title,
                "items": Fixture.shell.home.firstMovieCategoryItems
            });
            fill("movies", 1);
            const title = find("railTitle", rail);
            compare(Qt.colorEqual(title.color, Theme.accent), data.red);
        }

        Component {
            id: railComponent

            ContentRail {
                width: 800
            }
        }

        function test_aCardKeepsItsStateWhileItsKeyStays() {
            fill("movies", 5);
            const row = rowOf(railTitled("Películas de Estreno"));
            waitForRendering(view);
            const card = row.itemAtIndex(2);
            verify(card);
            // The same list again (a reload): the same card.
            fill("movies", 5);
            compare(row.itemAtIndex(2), card);
            // Another profile: every card anew.
            Fixture.chooseProfile("p2", "Ana");
            const rail = railTitled("Películas de Estreno");
            tryVerify(() => {
                const made = findChild(rail, "railRow");
                return made !== null && made !== row && made.itemAtIndex(2) !== null;
            }, 3000);
            verify(findChild(rail, "railRow").itemAtIndex(2) !== card);
        }

        function test_aLongRailMakesOnlyTheCardsInView() {
            fill("movies", 100000);
            const row = rowOf(railTitled("Películas de Estreno"));
            waitForRendering(view);
            row.contentX = row.contentWidth / 2;
            waitForRendering(view);
            let cards = 0;
            for (let i = 0; i < row.contentItem.children.length; ++i)
                cards += row.contentItem.children[i] instanceof PosterCard ? 1 : 0;
            verify(cards > 0 && cards < 30, "cards alive: " + cards);
        }

        function test_cardOpensItsItemAtItsPosition() {
            fill("movies", 5);
            const row = rowOf(railTitled("Películas de Estreno"));
            waitForRendering(view);
            mouseClick(row.itemAtIndex(3));
            tryVerify(() => Fixture.lastOpenedIndex() === 3, 2000);
        }

        function test_keysMoveBetweenCarouselRailsAndSideRail() {
            fillSlides(3, 0);
            fill("events", 2, "live_");
            fill("movies", 5);
            waitForRendering(view);
            const carousel = find("carousel");
            // The slide stays the first one, however slow the machine.
            carousel.autoAdvance.interval = 1e9;
            verify(carousel.activeFocus);
            keyClick(Qt.Key_Down);
            // The first card of the events rail, not the rail alone.
            verify(host.focused instanceof PosterCard);
            compare(host.focused.itemId, "live_0");
            keyClick(Qt.Key_Down); // past the empty "Seguir Viendo"
            compare(host.focused.itemId, "vod_0");
            keyClick(Qt.Key_Right);
            compare(host.focused.itemId, "vod_1");
            keyClick(Qt.Key_Up);
            compare(host.focused.itemId, "live_0");
            keyClick(Qt.Key_Up);
            verify(carousel.activeFocus);
            keyClick(Qt.Key_Left);
            verify(find("rail").activeFocus);
            compare(Probe.accessibleName(host.focused), "Inicio");
            keyClick(Qt.Key_Right);
            verify(carousel.activeFocus);
        }

        function test_carouselAdvancesAndJumpsBack() {
            fillSlides(3, 0);
            const carousel = find("carousel");
            compare(carousel.currentIndex, 0);
            carousel.advance();
            compare(carousel.currentIndex, 1);
            verify(carousel.moving); // animated
            tryCompare(carousel, "moving", false, 2000);
            carousel.advance();
            tryCompare(carousel, "moving", false, 2000);
            compare(carousel.currentIndex, 2);
            carousel.advance();
            compare(carousel.currentIndex, 0);
            verify(!carousel.moving); // straight back
            const list = find("carouselView");
            compare(list.contentX, carousel.offsetFor(0));
        }

        function test_carouselTimerRestartsOnEveryChange() {
            fillSlides(4, 0);
            const carousel = find("carousel");
            carousel.autoAdvance.interval = 800;
            carousel.autoAdvance.restart();
            tryCompare(carousel, "currentIndex", 1, 3000);
            // A key moves it on and the timer starts over: no second step right after.
            keyClick(Qt.Key_Right);
            compare(carousel.currentIndex, 2);
            wait(400);
            compare(carousel.currentIndex, 2);
            tryCompare(carousel, "currentIndex", 3, 3000);
        }

        function test_swipeMovesToTheNearestSlide() {
            fillSlides(4, 0);
            const carousel = find("carousel");
            const list = find("carouselView");
            carousel.autoAdvance.interval = 1e9;
            waitForRendering(view);
            // A drag of most of a page to the left, step by step as a hand moves: the next slide,
            // centred.
            const y = list.height / 2;
            const from = list.width * 0.8;
            mousePress(list, from, y);
            for (let step = 1; step <= 10; ++step) {
                mouseMove(list, from - carousel.pageWidth * 0.07 * step, y);
                wait(16);
            }
            mouseRelease(list, from - carousel.pageWidth * 0.7, y);
            tryCompare(carousel, "currentIndex", 1, 3000);
            tryCompare(carousel, "moving", false, 2000);
            tryVerify(() => Math.abs(list.contentX - carousel.offsetFor(1)) < 1, 2000);
        }

        // While the catalogue loads the page is made behind the loading view; it is there, with
        // the focus, once the view goes.
        function test_pageMadeBehindTheLoadingView() {
            view.destroy();
            Fixture.resetUnopened();
            view = createTemporaryObject(viewComponent, host);
            verify(find("loadingView").visible);
            tryVerify(() => findChild(view, "homePage") !== null, 3000);
            Fixture.open();
            tryVerify(() => !find("loadingView").visible, 3000);
            tryVerify(() => find("homePage").activeFocus, 2000);
        }

        function test_expiryWarningWaitsForTheNextFrame() {
            Fixture.shell.expiryWarningDue(2);
            verify(!(findChild(view, "expiryDialog")?.opened ?? false));
            tryVerify(() => findChild(view, "expiryDialog")?.opened ?? false, 2000);
            const dialog = find("expiryDialog");
            compare(dialog.daysLeft, 2);
            compare(Probe.accessibleName(host.focused), "Entendido");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "visible", false, 2000);
        }

        function test_emptyCarouselSpins() {
            const carousel = find("carousel");
            const spinners = [];
            for (let i = 0; i < carousel.children.length; ++i) {
                if (carousel.children[i] instanceof Spinner)
                    spinners.push(carousel.children[i]);
            }
            compare(spinners.length, 1);
            verify(spinners[0].visible);
            fillSlides(1, 0);
            verify(!spinners[0].visible);
        }

        function test_slidesOpenTheirItemOrShowTheSponsor() {
            fill("movies", 5);
            fillSlides(3, 1);
            const carousel = find("carousel");
            carousel.autoAdvance.interval = 1e9;
            carousel.forceActiveFocus();
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(Probe.accessibleName(host.focused), "Título 2");
            keyClick(Qt.Key_Return);
            tryVerify(() => Fixture.lastOpenedIndex() === 2, 2000);
            compare(Fixture.lastOpened(), "vod_2");
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Return);
            compare(Fixture.message, "Abriendo patrocinio: Marca 0");
        }

        function test_logoutQuestionKeepsThePageOnCancel() {
            Fixture.shell.selectPage(3);
            Fixture.shell.selectPage(8);
            const dialog = find("logoutDialog");
            tryCompare(dialog, "opened", true);
            compare(Probe.accessibleName(host.focused), "Cerrar Sesión");
            keyClick(Qt.Key_Left);
            compare(Probe.accessibleName(host.focused), "Cancelar");
            keyClick(Qt.Key_Return);
            tryCompare(dialog, "opened", false);
            compare(Fixture.shell.selectedPage, 3);
            verify(!Fixture.shell.logoutConfirmationOpen);
            compare(find("rail").selectedPage, 3);
        }

        // Signing out: the next screen takes the focus at once; the closing question must not pull
        // it back into this view.
        function test_logoutAnsweredYesLeavesTheFocusToTheNextScreen() {
            signedOut.target = Fixture.shell;
            signedOut.clear();
            Fixture.shell.selectPage(8);
            const dialog = find("logoutDialog");
            tryCompare(dialog, "opened", true);
            keyClick(Qt.Key_Return);
            host.forceActiveFocus();
            tryCompare(dialog, "visible", false);
            verify(host.activeFocus);
            // The sign-out ends once the store wrote it: not after this test's shell is gone.
            tryCompare(signedOut, "count", 1);
        }

        function test_backAsksBeforeLeaving() {
            verify(Fixture.shell.handleBack());
            const dialog = find("exitDialog");
            tryCompare(dialog, "opened", true);
            compare(Probe.accessibleName(host.focused), "Salir");
            keyClick(Qt.Key_Escape);
            tryVerify(() => !Fixture.shell.exitConfirmationOpen);
        }

        // The search page's messages are white at 54 %, below the titles of its results.
        function verifyMessageShade(text) {
            verify(text);
            compare([text.color.r, text.color.g, text.color.b], [1, 1, 1]);
            fuzzyCompare(text.color.a, 0.54, 0.005);
        }

        function test_searchPageByKeys() {
            Fixture.offerSearchCatalogue();
            find("rail").forceActiveFocus();
            Fixture.shell.selectPage(1);
            tryVerify(() => findChild(view, "searchField") !== null);
            const field = findChild(view, "searchField");
            tryCompare(field, "activeFocus", true);
            tryVerify(() => !Fixture.shell.search.loading, 3000);
            const message = findChild(view, "searchMessage");
            compare(message.text, "Escribe para comenzar a buscar en todo el catálogo.");
            keyClick(Qt.Key_G);
            compare(message.text, "No se encontraron resultados para \"g\".");
            verifyMessageShade(message);
            keyClick(Qt.Key_O);
            keyClick(Qt.Key_L);
            const grid = findChild(view, "searchGrid");
            verify(grid.visible);
            compare(grid.count, 3);
            keyClick(Qt.Key_Down);
            verify(host.focused instanceof PosterCard);
            compare(host.focused.itemId, "live_1"); // channels first
            keyClick(Qt.Key_Right);
            // A result opens at its row among the results.
            keyClick(Qt.Key_Return);
            tryVerify(() => Fixture.lastOpenedIndex() === 1, 2000);
            compare(Fixture.lastOpened(), "vod_2");
            keyClick(Qt.Key_Right);
            compare(host.focused.itemId, "series_3"); // series last
            keyClick(Qt.Key_Up);
            verify(field.activeFocus);
            // The text stays when the page comes back.
            Fixture.shell.selectPage(3);
            Fixture.shell.selectPage(1);
            tryVerify(() => findChild(view, "searchField") !== null
                      && findChild(view, "searchField").activeFocus);
            compare(findChild(view, "searchField").text, "gol");
        }

        function test_categoryBrowserByKeys() {
            Fixture.offerMovieCategories();
            find("rail").forceActiveFocus();
            Fixture.shell.selectPage(3);
            tryVerify(() => findChild(view, "movieBrowser") !== null);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Todas");
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Estrenos");
            keyClick(Qt.Key_Return);
            compare(Fixture.shell.movieBrowser.selectedCategoryId, "10");
            tryVerify(() => Fixture.shell.movieBrowser.answered, 3000);
            keyClick(Qt.Key_Down);
            verify(host.focused instanceof PosterCard);
            compare(host.focused.itemId, "vod_102");
            // The first card, grown by the focus, is drawn whole: the grid's clip leaves its ring.
            const grown = findChild(host.focused, "scaled");
            tryCompare(grown, "scale", 1.08);
            const corner = grown.mapToItem(findChild(view, "browserGrid"), 0, 0);
            verify(corner.x >= 0 && corner.y >= 0, "grown card's corner at " + corner.x + ", " + corner.y);
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Estrenos");

            // The blocked chip asks for the PIN; a wrong one keeps the chip and its items.
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Adultos");
            keyClick(Qt.Key_Return);
            const pin = findChild(view, "pinDialog");
            tryCompare(pin, "opened", true);
            compare(focusedName(), "PIN");
            keyClick(Qt.Key_9);
            keyClick(Qt.Key_9);
            keyClick(Qt.Key_9);
            keyClick(Qt.Key_9);
            keyClick(Qt.Key_Return);
            tryVerify(() => Fixture.message === "PIN Incorrecto", 3000);
            compare(Fixture.shell.movieBrowser.selectedCategoryId, "10");
            tryCompare(pin, "visible", false);
            keyClick(Qt.Key_Return);
            tryCompare(pin, "opened", true);
            compare(findChild(view, "pinField").text, ""); // every attempt starts empty
            keyClick(Qt.Key_1);
            keyClick(Qt.Key_2);
            keyClick(Qt.Key_3);
            keyClick(Qt.Key_4);
            keyClick(Qt.Key_Return);
            tryVerify(() => Fixture.shell.movieBrowser.selectedCategoryId === "11", 3000);
            tryVerify(() => Fixture.shell.movieBrowser.items.count === 1, 3000);
        }

        // The cells of a grid, each with its card once made.
        function gridCells(grid) {
            const cells = [];
            for (let i = 0; i < grid.contentItem.children.length; ++i) {
                const child = grid.contentItem.children[i];
                if (child.made !== undefined)
                    cells.push(child);
            }
            return cells;
        }
        function everyCellHasItsCard(grid) {
            const cells = gridCells(grid);
            return cells.length > 0 && cells.every(cell => cell.card !== null && cell.card.itemId === cell.itemId);
        }

        function test_gridMakesEveryCardInViewAfterAFillAndAJump() {
            Fixture.shell.selectPage(3);
            tryVerify(() => findChild(view, "browserGrid") !== null);
            const grid = findChild(view, "browserGrid");
            // However fast the machine, every card waits for the builder.
            grid.burstCardTimeMs = 0;
            Fixture.fill("movieBrowser", 50000);
            tryVerify(() => everyCellHasItsCard(grid), 3000);
            const first = gridCells(grid).length;
            verify(first < 100, "cells: " + first);

            grid.positionViewAtIndex(30000, GridView.Beginning);
            tryVerify(() => everyCellHasItsCard(grid), 3000);
            verify(gridCells(grid).length < 100);
            verify(gridCells(grid).some(cell => cell.itemId === "vod_30000"));
        }

        // A chip whose answer failed says so, with its retry focused; an empty one does not.
        function test_failedCategoryOffersItsRetry() {
            Fixture.offerMovieCategories();
            Fixture.failPanel("get_vod_streams");
            find("rail").forceActiveFocus();
            Fixture.shell.selectPage(3);
            tryVerify(() => findChild(view, "movieBrowser") !== null);
            keyClick(Qt.Key_Right);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Estrenos");
            keyClick(Qt.Key_Return);
            tryVerify(() => Fixture.shell.movieBrowser.failed, 3000);
            const failure = find("categoryFailure");
            verify(failure.visible);
            compare(find("failureText", failure).text, "No se pudo cargar esta categoría.");
            verify(!find("emptyCategory").visible);
            compare(focusedName(), "Reintentar");
            keyClick(Qt.Key_Up);
            compare(focusedName(), "Estrenos");
            keyClick(Qt.Key_Down);
            compare(focusedName(), "Reintentar");

            Fixture.mendPanel();
            keyClick(Qt.Key_Return);
            tryVerify(() => Fixture.shell.movieBrowser.items.count === 2, 3000);
            verify(!failure.visible);
            compare(focusedName(), "Estrenos");
            keyClick(Qt.Key_Down);
            compare(host.focused.itemId, "vod_102");
        }

        function test_failedSearchCatalogueOffersItsRetry() {
            Fixture.offerSearchCatalogue();
            Fixture.failPanel("get_series");
            find("rail").forceActiveFocus();
            Fixture.shell.selectPage(1);
            tryVerify(() => findChild(view, "searchFailure")?.visible ?? false, 3000);
            compare(focusedName(), "Reintentar");
            verify(!findChild(view, "searchMessage").visible);
            verifyMessageShade(findChild(findChild(view, "searchFailure"), "failureText"));

            Fixture.mendPanel();
            keyClick(Qt.Key_Return);
            tryVerify(() => !Fixture.shell.search.loading && !Fixture.shell.search.failed, 3000);
            verify(findChild(view, "searchField").activeFocus);
            keyClick(Qt.Key_G);
            keyClick(Qt.Key_O);
            keyClick(Qt.Key_L);
            compare(findChild(view, "searchGrid").count, 3);
        }

        // A visit after a failure asks again; the field has the focus once the catalogue is in.
        function test_searchVisitAfterAFailureFocusesTheField() {
            Fixture.offerSearchCatalogue();
            Fixture.failPanel("get_vod_streams");
            find("rail").forceActiveFocus();
            Fixture.shell.selectPage(1);
            tryVerify(() => findChild(view, "searchFailure")?.visible ?? false, 3000);
            Fixture.mendPanel();
            Fixture.shell.selectPage(3);
            Fixture.shell.selectPage(1);
            tryVerify(() => !Fixture.shell.search.loading && !Fixture.shell.search.failed, 3000);
            tryVerify(() => findChild(view, "searchField")?.activeFocus ?? false, 2000);
        }

        function test_unreadableFavoritesOfferTheirRetry() {
            Fixture.spoilFavorites();
            find("rail").forceActiveFocus();
            Fixture.shell.selectPage(5);
            tryVerify(() => findChild(view, "favoritesFailure")?.visible ?? false, 3000);
            keyClick(Qt.Key_Right);
            compare(focusedName(), "Reintentar");

            Fixture.mendFavorites();
            keyClick(Qt.Key_Return);
            tryCompare(Fixture.shell.favorites, "state", FavoritesShelf.Loaded, 3000);
            verify(!find("favoritesFailure").visible);
            verify(find("favoritesMessage").visible);
        }

        // "Seguir Viendo" emptied under the focus (its last item finished): the focus moves to
        // the rail that takes its place, also while it is away on the side rail.
        function test_railEmptiedUnderTheFocusHandsItOn() {
            fillSlides(2, 0);
            fill("watching", 2, "ep_");
            fill("movies", 3);
            find("carousel").autoAdvance.interval = 1e9;
            keyClick(Qt.Key_Down);
            compare(host.focused.itemId, "ep_0");
            Fixture.fill("watching", 0);
            tryVerify(() => host.focused instanceof PosterCard && host.focused.itemId === "vod_0", 2000);
            verify(host.focused.visible);

            keyClick(Qt.Key_Up);
            verify(find("carousel").activeFocus);
            fill("watching", 2, "ep_");
            keyClick(Qt.Key_Down);
            compare(host.focused.itemId, "ep_0");
            keyClick(Qt.Key_Left);
            verify(find("rail").activeFocus);
            Fixture.fill("watching", 0);
            keyClick(Qt.Key_Right);
            verify(host.focused instanceof PosterCard);
            compare(host.focused.itemId, "vod_0");
        }

        // Zapping in the player moves to another item of the list: back in the shell, the card
        // of the one it ended on has the focus, in a rail as in a grid.
        function test_cardOfTheItemLastPlayedHoldsTheFocus() {
            fillSlides(1, 0);
            fill("events", 5, "live_");
            find("carousel").autoAdvance.interval = 1e9;
            keyClick(Qt.Key_Down);
            keyClick(Qt.Key_Right);
            compare(host.focused.itemId, "live_1");
            Fixture.endPlayerOn(3);
            keyClick(Qt.Key_Return);
            tryVerify(() => host.focused?.itemId === "live_3", 2000);

            Fixture.shell.selectPage(3);
            tryVerify(() => findChild(view, "browserGrid") !== null);
            Fixture.fill("movieBrowser", 8);
            const grid = findChild(view, "browserGrid");
            tryVerify(() => grid.count === 8);
            grid.forceActiveFocus();
            tryVerify(() => host.focused instanceof PosterCard, 2000);
            compare(host.focused.itemId, "vod_0");
            Fixture.endPlayerOn(5);
            keyClick(Qt.Key_Return);
            tryVerify(() => host.focused?.itemId === "vod_5", 2000);
        }

        // A screen over the shell hides it; shown again, the home page is where it was, with the
        // focused card in view.
        function test_homeKeepsItsPlaceWhileCovered() {
            fillSlides(1, 0);
            fill("events", 3, "live_");
            fill("movies", 3);
            fill("series", 3, "series_");
            fill("rated", 3, "top_");
            find("carousel").autoAdvance.interval = 1e9;
            for (let i = 0; i < 4; ++i)
                keyClick(Qt.Key_Down);
            compare(host.focused.itemId, "top_0");
            const page = find("homeScroll");
            const inView = () => {
                const top = host.focused.mapToItem(page, 0, 0).y;
                return top >= 0 && top + host.focused.height <= page.height;
            };
            // Once the scroll has settled.
            let last = -1;
            tryVerify(() => {
                const settled = page.contentY === last;
                last = page.contentY;
                return settled && inView();
            }, 3000);
            verify(page.contentY > 0);
            const before = page.contentY;

            view.visible = false;
            waitForRendering(host);
            view.visible = true;
            waitForRendering(view);
            compare(page.contentY, before);
            verify(inView());
        }

        function test_continueWatchingShowsHowFarEachItemGot() {
            Fixture.fillWatched([1500, 4500], 6000);
            fill("movies", 1, "mv_");
            const watching = rowOf(railTitled("Seguir Viendo"));
            waitForRendering(view);
            const line = find("progressLine", watching.itemAtIndex(1));
            verify(line.visible);
            fuzzyCompare(find("progressDone", line).width / line.width, 0.75, 0.01);
            fuzzyCompare(find("progressDone", watching.itemAtIndex(0)).width
                         / find("progressLine", watching.itemAtIndex(0)).width, 0.25, 0.01);
            const movie = rowOf(railTitled("Películas de Estreno")).itemAtIndex(0);
            verify(!find("progressLine", movie).visible);
        }

        function test_loadingViewCoversTheShellWhileLoading() {
            const loading = find("loadingView");
            verify(!loading.visible);
            Fixture.shell.selectPage(0); // home on home: a full reload
            verify(loading.visible);
            verify(loading.activeFocus);
            tryCompare(loading, "visible", false, 5000);
            verify(find("carousel").activeFocus);
        }
    }
}
