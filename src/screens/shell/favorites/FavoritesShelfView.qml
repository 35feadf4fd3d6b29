import QtQuick
import Velmora.Kit
import Velmora.Shell

// The shell's favorites page: every item marked with the heart, shared by all profiles, oldest first.
// The shell reads the store on every visit; the previous answer stays on screen meanwhile.
FocusScope {
    id: root

    required property FavoritesShelf page
    property bool compact: false
    property real windowWidth: width
    property real windowHeight: height

    readonly property string shown: page.state === FavoritesShelf.Unreadable ? "unreadable"
                                    : page.state === FavoritesShelf.Loading ? "loading"
                                    : page.items.count === 0 ? "empty" : "grid"

    // A store that failed hands the focus to its retry; the list that comes back takes it again.
    onShownChanged: {
        if (shown === "unreadable")
            failure.focus = true;
        else if (shown === "grid")
            grid.focus = true;
    }
    Component.onCompleted: if (shown === "unreadable") failure.focus = true

    Spinner {
        anchors.centerIn: parent
        visible: root.shown === "loading"
        running: visible
        color: Theme.accent
    }

    Text {
        objectName: "favoritesMessage"
        anchors.centerIn: parent
        visible: root.shown === "empty"
        text: "Aún no tienes contenidos favoritos."
        color: Theme.textSecondary
        font.family: Theme.fontFamily
        font.pixelSize: root.compact ? Theme.fontBody : Theme.fontTitle
    }

    FailedLoadNotice {
        id: failure

        objectName: "favoritesFailure"
        anchors.centerIn: parent
        visible: root.shown === "unreadable"
        compact: root.compact
        text: "No se pudieron leer tus favoritos."
        onRetryRequested: root.page.reload()
    }

    Column {
        x: root.compact ? 16 : 32
        y: x
        width: root.width - 2 * x
        height: root.height - 2 * x
        visible: root.shown === "grid"
        spacing: root.compact ? Theme.spacingMedium : Theme.spacingXLarge

        Text {
            id: title

            text: "Mis Favoritos"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.fontHeadline : Theme.fontDisplay
            font.bold: true
        }

        PosterGrid {
            id: grid

            objectName: "favoritesGrid"
            width: parent.width
            height: parent.height - title.height - parent.spacing
            focus: true
            items: root.page.items
            windowWidth: root.windowWidth
            onCardActivated: row => root.page.open(row)
        }
    }

    // Back from the player: the card of the item it ended on holds the focus.
    Connections {
        target: root.page

        function onPlayerClosedOn(itemId) {
            grid.showItem(itemId);
        }
    }
}
