pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit
import Velmora.Shell

// A category browser of the shell: a row of category chips over a grid of posters, for live
// channels, movies or series. A chip loads its category (a blocked one asks for the PIN first);
// a card opens through the shell. Down goes from the chips to the grid, Up from its first row back.
FocusScope {
    id: root

    required property CategoryBrowser page
    property bool compact: false
    property real windowWidth: width
    property real windowHeight: height
    // Where the chip row starts; the three browsers share it through the shell's view.
    property real chipScroll: 0

    signal chipScrollMoved(real position)

    readonly property ContentListModel items: page.items
    readonly property bool answered: page.answered
    readonly property bool failed: page.answered && page.failed
    property string pendingCategory

    // A failed chip hands the focus to its retry; the page's focus follows at once when it holds it.
    onFailedChanged: if (failed) failure.focus = true
    Component.onCompleted: if (failed) failure.focus = true

    function retry() {
        chips.focus = true;
        page.retry();
    }

    function choose(categoryId) {
        if (page.needsPin(categoryId)) {
            pendingCategory = categoryId;
            pinDialog.open();
        } else {
            page.select(categoryId);
        }
    }

    Column {
        id: header

        x: root.compact ? 8 : 16
        y: x
        width: root.width - 2 * x
        spacing: root.compact ? 6 : 10

        Text {
            text: root.page.title
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.fontBodyLarge : 20
            font.bold: true
        }

        ListView {
            id: chips

            objectName: "chips"
            width: parent.width
            height: root.compact ? 28 : 34
            orientation: ListView.Horizontal
            spacing: Theme.spacingSmall
            clip: true
            focus: true
            model: root.page.categories
            boundsBehavior: Flickable.StopAtBounds
            highlightMoveDuration: Theme.focusAnimation
            highlightRangeMode: ListView.ApplyRange
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            Accessible.role: Accessible.List
            Accessible.name: "Categorías"
            Component.onCompleted: contentX = root.chipScroll
            onContentXChanged: root.chipScrollMoved(contentX)
            Keys.onDownPressed: {
                if (grid.count > 0)
                    grid.forceActiveFocus();
                else if (root.failed)
                    failure.forceActiveFocus();
            }

            delegate: Chip {
                required property int index
                required property string categoryId
                required property string name

                height: chips.height
                compact: root.compact
                text: name
                selected: categoryId === root.page.selectedCategoryId
                locked: root.page.needsPin(categoryId)
                focus: ListView.isCurrentItem
                Accessible.name: name
                onActivated: {
                    chips.currentIndex = index;
                    root.choose(categoryId);
                }
            }
        }
    }

    Item {
        anchors.top: header.bottom
        anchors.topMargin: root.compact ? Theme.spacingSmall : Theme.spacingMedium
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: header.x
        anchors.rightMargin: header.x
        anchors.bottomMargin: header.x

        Spinner {
            anchors.centerIn: parent
            visible: root.items.count === 0 && !root.answered
            running: visible
            color: Theme.accent
        }

        Text {
            objectName: "emptyCategory"
            anchors.centerIn: parent
            visible: root.items.count === 0 && root.answered && !root.failed
            text: "No hay contenidos en esta categoría."
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.fontBody : Theme.fontBodyLarge
        }

        FailedLoadNotice {
            id: failure

            objectName: "categoryFailure"
            anchors.centerIn: parent
            visible: root.failed
            compact: root.compact
            text: "No se pudo cargar esta categoría."
            onRetryRequested: root.retry()
            Keys.onUpPressed: chips.forceActiveFocus()
        }

        PosterGrid {
            id: grid

            objectName: "browserGrid"
            anchors.fill: parent
            visible: count > 0
            items: root.items
            windowWidth: root.windowWidth
            onCardActivated: row => root.page.open(row)
            // Up from the first row goes back to the chips.
            Keys.onUpPressed: event => {
                if (currentIndex < columns)
                    chips.forceActiveFocus();
                else
                    event.accepted = false;
            }
        }
    }

    // Back from the player: the card of the item it ended on (after zapping) holds the focus.
    Connections {
        target: root.page

        function onPlayerClosedOn(itemId) {
            grid.showItem(itemId);
        }
    }

    PinPromptDialog {
        id: pinDialog

        objectName: "pinDialog"
        onSubmitted: pin => root.page.selectWithPin(root.pendingCategory, pin)
        onClosed: chips.forceActiveFocus()
    }
}
