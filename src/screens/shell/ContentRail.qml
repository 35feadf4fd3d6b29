import QtQuick
import Velmora.Kit
import Velmora.Shell

// One home-page rail: a title and a horizontal row of posters over one of the shell's lists.
// Only the visible cards exist. A card keeps its state (highlight, artwork fallback) while its
// key stays the same: profile, rail title, item and position; a new profile or title gives every
// card afresh. An empty list shows nothing at all.
FocusScope {
    id: root

    required property string title
    required property ContentListModel items
    property string profileId
    property bool compact: false
    readonly property string keyPrefix: profileId + "_" + title
    // False until the page lets this rail make its cards (one rail per frame, so a whole
    // catalogue arriving at once does not freeze a frame).
    property bool ready: true

    signal cardActivated(int row)

    // A new key prefix makes the row anew.
    onKeyPrefixChanged: loadRow()
    Component.onCompleted: loadRow()

    // The card of `itemId` takes the rail's focus, when the rail holds it.
    function showItem(itemId: string) {
        (rowLoader.item as ContentRailRow)?.showItem(itemId);
    }

    function loadRow() {
        rowLoader.setSource(Qt.resolvedUrl("ContentRailRow.qml"), {
            "items": root.items,
            "railTitle": root.title
        });
    }

    visible: items.count > 0
    // From the list, not from `visible`: that reads false while a screen covers the shell, and a
    // rail that took no room then would leave the page scrolled elsewhere once it shows again.
    implicitHeight: items.count > 0 ? column.implicitHeight : 0
    activeFocusOnTab: false

    Column {
        id: column

        x: 16
        width: root.width - 32
        topPadding: root.compact ? Theme.spacingXSmall : 6
        bottomPadding: root.compact ? Theme.spacingXSmall : 6
        spacing: root.compact ? Theme.spacingXSmall : 6

        Text {
            objectName: "railTitle"
            text: root.title
            textFormat: Text.PlainText
            color: root.title.indexOf("Próximos") >= 0 ? Theme.accent : Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: root.compact ? 13 : 15
            font.bold: true
        }

        // The row is made in the background, a few cards per frame, so a rail appearing never
        // holds up a frame.
        Loader {
            id: rowLoader

            width: column.width
            height: root.compact ? 130 : 155
            focus: true
            asynchronous: true
            active: root.ready
        }
    }

    Binding {
        target: rowLoader.item
        property: "compact"
        value: root.compact
        when: rowLoader.item !== null
    }

    Connections {
        target: rowLoader.item
        ignoreUnknownSignals: true

        function onCardActivated(row) {
            root.cardActivated(row);
        }
    }
}
