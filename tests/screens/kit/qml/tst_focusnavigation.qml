import QtQuick
import QtTest
import Velmora.Kit

// Arrow keys between rows and grids: the lists move within themselves, and at their edges the
// page hands the key to FocusNavigation, which finds the nearest focusable item that way.
Item {
    id: page

    width: 800
    height: 600

    Keys.onPressed: event => event.accepted = FocusNavigation.move(page, event.key)

    component Cell: Rectangle {
        required property int index
        property string row

        objectName: row + index
        width: 100
        height: 60
        activeFocusOnTab: true
        color: activeFocus ? "white" : "grey"
    }

    Column {
        spacing: 20

        Row {
            spacing: 10

            Repeater {
                model: 3

                Cell {
                    row: "chip"
                }
            }
        }

        ListView {
            id: firstRail

            width: 800
            height: 60
            orientation: ListView.Horizontal
            spacing: 10
            model: 20
            keyNavigationEnabled: true
            delegate: Cell {
                row: "a"
            }
        }

        ListView {
            id: secondRail

            x: 30
            width: 745
            height: 60
            orientation: ListView.Horizontal
            spacing: 10
            model: 20
            keyNavigationEnabled: true
            delegate: Cell {
                row: "b"
            }
        }

        GridView {
            id: grid

            width: 440
            height: 200
            cellWidth: 110
            cellHeight: 70
            model: 12
            keyNavigationEnabled: true
            delegate: Cell {
                row: "g"
            }
        }
    }

    TestCase {
        name: "FocusNavigation"
        when: windowShown

        function focused() {
            return page.Window.activeFocusItem;
        }

        function test_rowsAndGrids() {
            findChild(firstRail, "a2").forceActiveFocus();
            firstRail.currentIndex = 2;

            // Within the list, the list itself moves.
            keyClick(Qt.Key_Right);
            compare(focused().objectName, "a3");

            // Down to the next rail: the card most in line (a3 spans 330..430; b2 spans 250..350
            // and b3 360..460, b3 is closer by centre).
            keyClick(Qt.Key_Down);
            compare(focused().objectName, "b3");
            compare(secondRail.currentIndex, 3);

            // The rail now moves from there, not from where it was before.
            keyClick(Qt.Key_Left);
            compare(focused().objectName, "b2");

            // Down into the grid, then through it and back up out of it.
            keyClick(Qt.Key_Down);
            compare(focused().objectName, "g2");
            compare(grid.currentIndex, 2);
            keyClick(Qt.Key_Down);
            compare(focused().objectName, "g6");
            keyClick(Qt.Key_Up);
            keyClick(Qt.Key_Up);
            compare(focused().objectName, "b2");

            // Up again to the first rail, then to the chips.
            keyClick(Qt.Key_Up);
            compare(focused().objectName, "a2");
            keyClick(Qt.Key_Up);
            compare(focused().objectName, "chip2");

            // Nothing above: the key is left unhandled and the focus stays.
            keyClick(Qt.Key_Up);
            compare(focused().objectName, "chip2");
            keyClick(Qt.Key_Left);
            compare(focused().objectName, "chip1");
        }
    }
}
