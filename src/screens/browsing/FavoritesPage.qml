import QtQuick
import Velmora.Components
import Velmora.Browsing

// Page 5 of the shell: every item marked with the heart, shared by all profiles, oldest first.
// The shell reads the store on every visit; the previous answer stays on screen meanwhile.
FocusScope {
    id: root

    required property MainShell shell
    property bool compact: false
    property real windowWidth: width
    property real windowHeight: height

    readonly property string shown: shell.favoritesState === MainShell.FavoritesUnreadable
                                    ? "unreadable"
                                    : shell.favoritesState === MainShell.FavoritesLoading
                                      ? "loading" : shell.favorites.count === 0 ? "empty" : "grid"

    Spinner {
        anchors.centerIn: parent
        visible: root.shown === "loading"
        running: visible
        color: Theme.accent
    }

    Text {
        objectName: "favoritesMessage"
        anchors.centerIn: parent
        visible: root.shown === "empty" || root.shown === "unreadable"
        text: root.shown === "empty" ? "Aún no tienes contenidos favoritos."
                                     : "No se pudieron leer tus favoritos."
        color: Theme.alpha(Theme.text, 0.7)
        font.family: Theme.fontFamily
        font.pixelSize: root.compact ? 14 : 18
    }

    Column {
        x: root.compact ? 16 : 32
        y: x
        width: root.width - 2 * x
        height: root.height - 2 * x
        visible: root.shown === "grid"
        spacing: root.compact ? 12 : 24

        Text {
            id: title

            text: "Mis Favoritos"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? 22 : 28
            font.bold: true
        }

        PosterGrid {
            objectName: "favoritesGrid"
            width: parent.width
            height: parent.height - title.height - parent.spacing
            focus: true
            items: root.shell.favorites
            windowWidth: root.windowWidth
            onCardActivated: row => root.shell.openFromList(items, row)
        }
    }
}
