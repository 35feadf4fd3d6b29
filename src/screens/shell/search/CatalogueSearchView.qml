import QtQuick
import Velmora.Kit
import Velmora.Shell

// The shell's search page: one field that finds channels, movies and series by a part of their
// title across the whole catalogue. The field keeps its text between visits and takes the focus
// on each one; Down goes from it to the results, Up from their first row back to it.
FocusScope {
    id: root

    required property CatalogueSearch page
    property bool compact: false
    property real windowWidth: width
    property real windowHeight: height

    readonly property string shown: page.loading ? "loading"
                                    : page.failed ? "failed"
                                    : page.query.length === 0 ? "empty"
                                    : page.results.count === 0 ? "none" : "results"

    // A catalogue that failed hands the focus to its retry: nothing typed could be found. Once it
    // loads (a retry, another visit), the field has it again.
    onShownChanged: {
        if (shown === "failed")
            failure.focus = true;
        else if (failure.focus)
            field.focus = true;
    }
    Component.onCompleted: if (shown === "failed") failure.focus = true

    Column {
        id: header

        x: root.compact ? 16 : 32
        y: root.compact ? 16 : 32
        width: root.width - 2 * x
        spacing: root.compact ? Theme.spacingMedium : 20

        Text {
            text: "Buscador Global"
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.fontHeadline : Theme.fontDisplay
            font.bold: true
        }

        InputField {
            id: field

            objectName: "searchField"
            width: parent.width
            compact: root.compact
            focus: true
            iconName: "search"
            placeholderText: "Ingresa el nombre de la película, canal o serie..."
            font.pixelSize: root.compact ? Theme.fontBody : Theme.fontTitle
            Accessible.name: "Buscar"
            Component.onCompleted: text = root.page.query
            onTextChanged: root.page.setQuery(text)
            Keys.onDownPressed: {
                if (grid.count > 0)
                    grid.forceActiveFocus();
                else if (root.shown === "failed")
                    failure.forceActiveFocus();
            }
        }
    }

    Item {
        id: body

        anchors.top: header.bottom
        anchors.topMargin: root.compact ? Theme.spacingMedium : Theme.spacingXLarge
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: header.x
        anchors.rightMargin: header.x
        anchors.bottomMargin: header.x

        Spinner {
            anchors.centerIn: parent
            visible: root.shown === "loading"
            running: visible
            color: Theme.accent
        }

        Text {
            objectName: "searchMessage"
            anchors.centerIn: parent
            width: parent.width
            visible: root.shown === "empty" || root.shown === "none"
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            text: root.shown === "empty" ? "Escribe para comenzar a buscar en todo el catálogo."
                                         : "No se encontraron resultados para \"" + root.page.query + "\"."
            // Messages rank below the results they stand for.
            color: Theme.textHint
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? Theme.fontBody : Theme.fontBodyLarge
        }

        FailedLoadNotice {
            id: failure

            objectName: "searchFailure"
            anchors.centerIn: parent
            visible: root.shown === "failed"
            compact: root.compact
            text: "No se pudo cargar el catálogo."
            textColor: Theme.textHint
            onRetryRequested: {
                field.focus = true;
                root.page.retry();
            }
            Keys.onUpPressed: field.forceActiveFocus()
        }

        PosterGrid {
            id: grid

            objectName: "searchGrid"
            anchors.fill: parent
            visible: root.shown === "results"
            items: root.page.results
            windowWidth: root.windowWidth
            onCardActivated: row => root.page.open(row)
            // Up from the first row goes back to the field.
            Keys.onUpPressed: event => {
                if (currentIndex < columns)
                    field.forceActiveFocus();
                else
                    event.accepted = false;
            }
        }
    }
}
