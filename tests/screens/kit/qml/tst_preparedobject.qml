import QtQuick
import QtTest
import Velmora.Kit

Item {
    id: page

    width: 800
    height: 600

    Component {
        id: holderComponent

        PreparedObject {
            owner: page
            component: ConfirmDialog {
                objectName: "prepared"
                title: "Salir"
            }
        }
    }

    TestCase {
        name: "PreparedObject"
        when: windowShown

        // Made over the idle time of later frames, with its owner as parent, without being asked.
        function test_madeAheadByItself() {
            const holder = createTemporaryObject(holderComponent, page, {
                "delay": 0
            });
            tryVerify(() => holder.object !== null, 3000);
            compare(holder.object.title, "Salir");
            compare(holder.get(), holder.object);
            verify(findChild(page, "prepared"));
        }

        // Asked for before it started, or while being made: handed over complete at once.
        function test_handedAtOnceWhenAskedEarly() {
            for (const delay of [60000, 0]) {
                const holder = createTemporaryObject(holderComponent, page, {
                    "delay": delay
                });
                if (delay === 0)
                    wait(0);
                const made = holder.get();
                verify(made, "delay " + delay);
                compare(made.title, "Salir");
                made.open();
                tryCompare(made, "opened", true);
                made.close();
                tryCompare(made, "visible", false);
            }
        }
    }
}
