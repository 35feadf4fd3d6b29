pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Kit
import Velmora.Settings

// Chooses the categories the parental PIN guards, on a copy of the blocked list: a search over
// the names, one tab per kind, a check box per category. "Aceptar y Guardar" hands the copy to
// the settings page; "Cancelar" forgets it. A click outside does nothing.
DialogFrame {
    id: root

    required property SettingsPanel settings
    // The ticked ids, in the order they were ticked.
    property var chosen: []
    property string searchText: ""
    property string kind: "live"
    readonly property var shown: {
        const all = root.settings.categoriesOf(root.kind);
        const search = root.searchText;
        return all.filter(category => category.name.toLowerCase().includes(search));
    }

    function toggle(categoryId: string) {
        const at = chosen.indexOf(categoryId);
        const next = chosen.slice();
        if (at >= 0)
            next.splice(at, 1);
        else
            next.push(categoryId);
        chosen = next;
    }

    title: "Bloquear Categorías"
    preferredWidth: 600
    height: Math.min(400, (parent ? parent.height : 400) - 48)
    initialFocusItem: searchField

    onAboutToShow: {
        const copy = [];
        for (const id of settings.blockedCategories)
            copy.push(id);
        chosen = copy;
        searchField.clear();
        kind = "live";
    }

    InputField {
        id: searchField

        objectName: "categorySearch"
        Layout.fillWidth: true
        compact: true
        iconName: "search"
        placeholderText: "Buscar categoría..."
        Accessible.name: "Buscar categoría"
        onTextChanged: root.searchText = text.toLowerCase()
        // Down reaches the chosen tab, not whichever lies nearest the field's middle.
        Keys.onDownPressed: FocusNavigation.focusItem(tabs.itemAt(root.kind === "live" ? 0 : root.kind === "movie" ? 1 : 2))
    }

    Row {
        spacing: Theme.spacingSmall

        Repeater {
            id: tabs

            model: [{
                    "kind": "live",
                    "label": "TV en Vivo"
                }, {
                    "kind": "movie",
                    "label": "Películas"
                }, {
                    "kind": "series",
                    "label": "Series"
                }]

            Chip {
                id: tab

                required property var modelData

                text: tab.modelData.label
                selected: root.kind === tab.modelData.kind
                Accessible.role: Accessible.PageTab
                onActivated: root.kind = tab.modelData.kind
            }
        }
    }

    Item {
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.minimumHeight: 60

        Text {
            objectName: "noCategories"
            anchors.centerIn: parent
            visible: root.shown.length === 0
            text: "No hay resultados."
            color: Theme.textHint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }

        Flickable {
            id: list

            anchors.fill: parent
            contentHeight: rows.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: rows

                width: list.width

                Repeater {
                    model: root.shown

                    Rectangle {
                        id: row

                        required property var modelData
                        readonly property bool checked: root.chosen.indexOf(row.modelData.categoryId) >= 0

                        width: rows.width
                        height: 40
                        radius: 6
                        color: activeFocus ? Theme.white24 : hover.hovered ? Theme.white8 : "transparent"
                        activeFocusOnTab: true
                        Accessible.role: Accessible.CheckBox
                        Accessible.name: row.modelData.name
                        Accessible.checked: row.checked
                        ActivationKeys.space: true
                        ActivationKeys.onActivated: root.toggle(row.modelData.categoryId)

                        HoverHandler {
                            id: hover
                        }

                        TapHandler {
                            onTapped: root.toggle(row.modelData.categoryId)
                        }

                        Icon {
                            id: box

                            x: 8
                            anchors.verticalCenter: parent.verticalCenter
                            name: row.checked ? "check_box" : "check_box_outline_blank"
                            size: 22
                            color: row.checked ? Theme.accent : Theme.textSecondary
                        }

                        Text {
                            anchors.left: box.right
                            anchors.leftMargin: 10
                            anchors.right: parent.right
                            anchors.verticalCenter: parent.verticalCenter
                            text: row.modelData.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            color: Theme.text
                            font.family: Theme.fontFamily
                            font.pixelSize: Theme.fontBody
                        }
                    }
                }
            }
        }
    }

    buttons: [
        DialogActionButton {
            text: "Cancelar"
            onClicked: root.close()
        },
        DialogActionButton {
            objectName: "saveCategories"
            text: "Aceptar y Guardar"
            primary: true
            onClicked: {
                root.settings.saveBlockedCategories(root.chosen);
                root.close();
            }
        }
    ]
}
