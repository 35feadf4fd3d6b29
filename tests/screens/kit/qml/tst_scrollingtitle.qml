import QtQuick
import QtTest
import Velmora.Kit

Item {
    id: page

    width: 400
    height: 200

    Component {
        id: titleComponent

        ScrollingTitle {
            width: 90
        }
    }

    TestCase {
        name: "ScrollingTitle"
        when: windowShown

        function test_shortTitleDoesNotMove() {
            const title = createTemporaryObject(titleComponent, page, {
                text: "Corto"
            });
            title.highlighted = true;
            verify(title.running);
            // Past the 600 ms wait: the title fits, so the loop has ended without moving.
            tryCompare(title, "phase", ScrollingTitle.Phase.Idle, 2000);
            compare(title.scrollOffset, 0);
        }

        function test_longTitleScrollsAndReturnsWhenTheHighlightEnds() {
            const title = createTemporaryObject(titleComponent, page, {
                text: "Un título muy largo que no cabe en una sola línea de la tarjeta"
            });
            verify(title.maxOffset === 0 || !title.highlighted);
            title.highlighted = true;
            verify(title.maxOffset > 0);
            // Nothing moves during the first 600 ms.
            wait(300);
            compare(title.scrollOffset, 0);
            tryVerify(() => title.scrollOffset > 0, 2000);
            compare(title.phase, ScrollingTitle.Phase.Forward);

            title.highlighted = false;
            verify(!title.running);
            compare(title.scrollOffset, 0);
            compare(title.phase, ScrollingTitle.Phase.Idle);
            wait(200);
            compare(title.scrollOffset, 0);
        }

        function test_restingTitleWrapsOnTwoLines() {
            const title = createTemporaryObject(titleComponent, page, {
                text: "Un título muy largo que no cabe en una sola línea de la tarjeta"
            });
            const oneLine = title.implicitHeight;
            title.highlighted = true;
            verify(title.implicitHeight < oneLine);
        }
    }
}
