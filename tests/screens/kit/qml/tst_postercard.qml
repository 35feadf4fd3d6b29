import QtQuick
import QtTest
import Velmora.Kit
import Velmora.TestSupport

Item {
    id: page

    width: 640
    height: 400

    Component {
        id: cardComponent

        PosterCard {
            width: 100
            height: 155
        }
    }

    TestCase {
        id: test

        name: "PosterCard"
        when: windowShown

        function makeCard(properties) {
            const base = ImageServer.baseUrl();
            const defaults = {
                itemId: "vod_123",
                title: "Una película",
                posterUrl: "",
                rating: 0,
                imageProxyEndpoint: base + "/proxy",
                placeholderImageEndpoint: "https://placeholder.example"
            };
            for (const key in properties)
                defaults[key] = properties[key];
            const card = createTemporaryObject(cardComponent, page, defaults);
            verify(card);
            return card;
        }

        function recordUrls(card) {
            const urls = [card.artworkUrl.toString()];
            card.artworkUrlChanged.connect(() => {
                const url = card.artworkUrl.toString();
                if (url !== "")
                    urls.push(url);
            });
            return urls;
        }

        function init() {
            // Requests of the previous test's cards may still be on their way: let them land.
            let seen = -1;
            while (seen !== ImageServer.requests().length) {
                seen = ImageServer.requests().length;
                wait(100);
            }
            ImageServer.clear();
        }

        function test_everyRungFailsAndTheFilmIconShows() {
            const base = ImageServer.baseUrl();
            const card = makeCard({
                posterUrl: "  " + base + "/posters/a b.jpg  "
            });
            const urls = recordUrls(card);
            tryCompare(card, "artworkExhausted", true, 10000);
            compare(card.artworkAttempt, 2);
            verify(!card.artworkReady);
            verify(findChild(card, "placeholderIcon").visible);

            const trimmed = base + "/posters/a b.jpg";
            const encoded = trimmed.replace(/:/g, "%3A").replace(/\//g, "%2F").replace(/ /g, "%20");
            const proxyQuery = "url=" + encoded
                    + "&default=https://placeholder.example/seed/vod_123/300/450";
            compare(urls.length, 3);
            compare(decodeURIComponent(urls[0]), trimmed);
            compare(decodeURIComponent(urls[1]), trimmed.replace("http://", "https://"));
            // The https attempt never speaks HTTP to the server; the two others arrive as sent.
            // (The network layer may repeat a request on a connection the server closed, so
            // repeats in a row count once.)
            const distinct = ImageServer.requests().filter((path, i, all) => i === 0 || path !== all[i - 1]);
            compare(distinct, ["/posters/a%20b.jpg", "/proxy/?" + proxyQuery]);

            // It stays on the placeholder: nothing else is asked for.
            const asked = ImageServer.requests().length;
            wait(300);
            compare(card.artworkAttempt, 2);
            compare(ImageServer.requests().length, asked);
        }

        function test_aServerThatNeverAnswersDoesNotHoldTheCard() {
            ImageServer.serveSilence("/posters/silent.jpg");
            const card = makeCard({
                posterUrl: ImageServer.baseUrl() + "/posters/silent.jpg"
            });
            // The transfer gives up, and the card walks on down its ladder.
            tryCompare(card, "artworkExhausted", true, 10000);
            compare(card.artworkAttempt, 2);
        }

        function test_sourceWithoutHttpAsksTheProxyTwice() {
            const card = makeCard({
                posterUrl: "ftp://files.example/p.jpg",
                itemId: "series_8"
            });
            tryCompare(card, "artworkExhausted", true, 10000);
            const expected = "/proxy/?url=ftp%3A%2F%2Ffiles.example%2Fp.jpg"
                    + "&default=https://placeholder.example/seed/series_8/300/450";
            compare(ImageServer.requests(), [expected, expected]);
        }

        function test_emptySourceGoesStraightToTheProxy() {
            // A proxy of its own: the other tests need one that fails.
            ImageServer.servePicture("/working-proxy/");
            const card = makeCard({
                posterUrl: "   ",
                imageProxyEndpoint: ImageServer.baseUrl() + "/working-proxy"
            });
            tryCompare(card, "artworkReady", true, 10000);
            compare(card.artworkAttempt, 1);
            verify(!card.artworkExhausted);
            verify(!findChild(card, "placeholderIcon").visible);
            compare(ImageServer.requests(), ["/working-proxy/?url=&default=https://placeholder.example/seed/vod_123/300/450"]);
        }

        function test_aCardBuiltBeforeItIsShownStillWalksTheLadder() {
            // Pages build their cards before they are put in the window; an empty source fails
            // at once, while the card has no window yet.
            const card = cardComponent.createObject(null, {
                posterUrl: "",
                itemId: "vod_7",
                imageProxyEndpoint: ImageServer.baseUrl() + "/proxy"
            });
            wait(100);
            compare(card.artworkAttempt, 0);
            card.parent = page;
            tryCompare(card, "artworkExhausted", true, 10000);
            card.destroy();
        }

        function test_aWorkingPictureStaysOnRungZero() {
            ImageServer.servePicture("/posters/ok.png");
            const card = makeCard({
                posterUrl: ImageServer.baseUrl() + "/posters/ok.png"
            });
            tryCompare(card, "artworkReady", true, 10000);
            compare(card.artworkAttempt, 0);
        }

        function test_anotherPictureStartsTheLadderAgain() {
            const card = makeCard({
                posterUrl: ImageServer.baseUrl() + "/missing.jpg"
            });
            tryCompare(card, "artworkExhausted", true, 10000);
            ImageServer.servePicture("/posters/ok.png");
            card.posterUrl = ImageServer.baseUrl() + "/posters/ok.png";
            compare(card.artworkAttempt, 0);
            verify(!card.artworkExhausted);
            tryCompare(card, "artworkReady", true, 10000);
        }

        // The picture's colour in the middle of the card.
        function shownColor(card) {
            return grabImage(card).pixel(card.width / 2, card.height / 3);
        }

        function sameColor(a, b) {
            return Math.abs(a.r - b.r) < 0.06 && Math.abs(a.g - b.g) < 0.06
                    && Math.abs(a.b - b.b) < 0.06;
        }

        // Cards given one item after another, as rows of a scrolled list are, while the answers
        // for the items they showed before come late, early or not at all: every card ends on
        // its own item's picture (a broken or slow poster: the proxy's picture for its own seed).
        function test_cardsShowOnlyTheirOwnItemWhateverTheOrderOfAnswers() {
            const base = ImageServer.baseUrl();
            const itemCount = 40;
            const items = [];
            for (let k = 0; k < itemCount; ++k) {
                const broken = k % 4 === 0;
                const delay = (k * 37) % 6 * 70;
                const path = "/mixed/" + k + (broken ? ".jpg" : ".png");
                const color = Qt.hsva(k / itemCount, 1, 1, 1);
                if (broken && k % 8 === 0)
                    ImageServer.serveDropped(path, color, delay);
                else if (broken)
                    ImageServer.serveMissing(path, delay);
                else
                    ImageServer.servePicture(path, color, delay);
                // On a busy machine a sound picture may outlast the short transfer timeout of
                // these tests, and its card then fairly falls back to its own item's picture.
                const fallback = ImageServer.seedColor("vod_" + k);
                items.push({
                    id: "vod_" + k,
                    url: base + path,
                    colors: broken ? [fallback] : [color, fallback]
                });
            }
            ImageServer.serveSeededProxy("/seeded/", 120);

            const cards = [];
            for (let i = 0; i < 12; ++i) {
                const card = makeCard({
                    imageProxyEndpoint: base + "/seeded"
                });
                card.x = (i % 6) * 104;
                card.y = Math.floor(i / 6) * 160;
                cards.push(card);
            }
            let shown = [];
            for (let round = 0; round < 5; ++round) {
                shown = [];
                for (let i = 0; i < cards.length; ++i) {
                    const item = items[(i * 7 + round * 5) % itemCount];
                    cards[i].posterUrl = item.url;
                    cards[i].itemId = item.id;
                    shown.push(item);
                }
                // A few frames, so that some answers land between two moves and some after.
                for (let frame = 0; frame < round + 1; ++frame)
                    waitForRendering(page);
            }
            for (let i = 0; i < cards.length; ++i) {
                const card = cards[i];
                tryVerify(() => card.artworkReady, 10000, shown[i].id);
                tryVerify(() => shown[i].colors.some(c => sameColor(shownColor(card), c)), 5000,
                          shown[i].id + " shows " + shownColor(card));
            }
        }

        function test_highlightFollowsFocusAndHover() {
            const first = makeCard({
                title: "Primera"
            });
            const second = makeCard({
                title: "Segunda"
            });
            second.x = 200;

            first.forceActiveFocus();
            verify(first.highlighted);
            tryCompare(findChild(first, "scaled"), "scale", 1.08, 1000);
            verify(!second.highlighted);

            // Hover highlights the other card too; each event sets its own value.
            mouseMove(second, 50, 70);
            tryCompare(second, "highlighted", true);
            verify(first.highlighted);
            mouseMove(first, 50, 70);
            mouseMove(page, 600, 380);
            tryCompare(first, "highlighted", false);
            verify(first.activeFocus);
            tryCompare(findChild(first, "scaled"), "scale", 1, 1000);

            second.forceActiveFocus();
            verify(second.highlighted);
            verify(!first.highlighted);
        }

        function test_badgeShowsOneDecimal_data() {
            return [
                {
                    tag: "7.46",
                    rating: 7.46,
                    shown: true,
                    text: "7.5"
                },
                {
                    tag: "8",
                    rating: 8,
                    shown: true,
                    text: "8.0"
                },
                {
                    tag: "0: no badge",
                    rating: 0,
                    shown: false,
                    text: "0.0"
                }
            ];
        }
        function test_badgeShowsOneDecimal(data) {
            const card = makeCard({
                rating: data.rating
            });
            compare(card.ratingShown, data.shown);
            compare(card.ratingText, data.text);
        }

        function test_activation_data() {
            return [
                {
                    tag: "Enter",
                    key: Qt.Key_Return,
                    count: 1
                },
                {
                    tag: "keypad Enter",
                    key: Qt.Key_Enter,
                    count: 1
                },
                {
                    tag: "Select",
                    key: Qt.Key_Select,
                    count: 1
                },
                {
                    tag: "Space",
                    key: Qt.Key_Space,
                    count: 1
                },
                {
                    tag: "other keys do nothing",
                    key: Qt.Key_A,
                    count: 0
                }
            ];
        }
        function test_activation(data) {
            const card = makeCard({});
            const spy = createTemporaryObject(signalSpy, test, {
                target: card,
                signalName: "activated"
            });
            card.forceActiveFocus();
            keyClick(data.key);
            compare(spy.count, data.count);
        }

        function test_clickActivatesWithoutFocus() {
            const card = makeCard({});
            const spy = createTemporaryObject(signalSpy, test, {
                target: card,
                signalName: "activated"
            });
            mouseClick(card, 40, 60);
            compare(spy.count, 1);
        }

        function test_titleIsPlainText() {
            const card = makeCard({
                title: "<b>Negrita</b> &amp; más"
            });
            const texts = [];
            const walk = item => {
                if (item.text === card.title && item.textFormat !== undefined)
                    texts.push(item);
                for (let i = 0; i < item.children.length; ++i)
                    walk(item.children[i]);
            };
            walk(card);
            verify(texts.length > 0);
            for (const t of texts)
                compare(t.textFormat, Text.PlainText);
        }
    }

    Component {
        id: signalSpy

        SignalSpy {
        }
    }
}
