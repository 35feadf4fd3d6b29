pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Layouts
import Velmora.Kit

// The shell's navigation on the left: the active profile and the nine entries (six pages, a gap,
// then profiles, settings and logout). It widens only while the pointer is over it; keyboard
// focus leaves it narrow so moving through it does not push the page aside. Below a window
// height of 500 it uses its smaller sizes.
FocusScope {
    id: root

    property int selectedPage: 0
    property string profileName
    property string avatarUrl
    // The shell's window; the rail's own compact rule looks at its height only.
    property real windowHeight: Window.height

    readonly property bool compact: Theme.isRailCompact(windowHeight)
    readonly property bool expanded: hover.hovered
    // The logout entry opens a dialog and is never a page, so it is never marked.
    readonly property int logoutIndex: 8
    readonly property int secondGroupStart: 6
    readonly property var entries: [{
            "index": 0,
            "label": "Inicio",
            "icon": "home"
        }, {
            "index": 1,
            "label": "Buscar",
            "icon": "search"
        }, {
            "index": 2,
            "label": "TV en Vivo",
            "icon": "live_tv"
        }, {
            "index": 3,
            "label": "Películas",
            "icon": "movie"
        }, {
            "index": 4,
            "label": "Series",
            "icon": "video_library"
        }, {
            "index": 5,
            "label": "Mis Favoritos",
            "icon": "favorite_border"
        }, {
            "index": 6,
            "label": "Perfiles",
            "icon": "people_outline"
        }, {
            "index": 7,
            "label": "Ajustes",
            "icon": "settings"
        }, {
            "index": 8,
            "label": "Cerrar Sesión",
            "icon": "logout"
        }]

    signal pageActivated(int index)

    width: expanded ? (compact ? 180 : 220) : (compact ? 65 : 80)
    clip: true

    Behavior on width {
        NumberAnimation {
            duration: 200
            easing.type: Easing.OutCubic
        }
    }

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Up || event.key === Qt.Key_Down)
            event.accepted = FocusNavigation.move(column, event.key);
    }

    HoverHandler {
        id: hover
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.rail
    }

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: width
        contentHeight: column.height
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column

            readonly property real collapsedWidth: root.compact ? 65 : 80
            readonly property real iconSize: root.compact ? 22 : 28
            property real labelOpacity: root.expanded ? 1 : 0

            width: flick.width
            // Compact sizes keep all nine entries in a 480-high window without scrolling.
            spacing: root.compact ? 2 : Theme.spacingXSmall

            Behavior on labelOpacity {
                NumberAnimation {
                    duration: 150
                }
            }

            Row {
                objectName: "header"
                Layout.topMargin: root.compact ? Theme.spacingMedium : 28
                Layout.preferredHeight: avatar.height
                leftPadding: (column.collapsedWidth - avatar.width) / 2
                spacing: Theme.spacingMedium

                Rectangle {
                    id: avatar

                    readonly property real size: root.compact ? 32 : 40

                    width: size
                    height: size
                    radius: size / 2
                    color: Theme.accent

                    Icon {
                        anchors.centerIn: parent
                        visible: picture.status !== Image.Ready
                        name: "person"
                        size: avatar.size * 0.6
                    }

                    Image {
                        id: picture

                        anchors.fill: parent
                        source: root.avatarUrl
                        asynchronous: true
                        fillMode: Image.PreserveAspectCrop
                        sourceSize: Qt.size(96, 96) // qmllint disable type
                        visible: false
                    }

                    // The picture clipped to the disc, by the kit's rounded-picture shader.
                    ShaderEffect {
                        readonly property var source: picture
                        readonly property size itemSize: Qt.size(width, height)
                        readonly property real radius: avatar.radius
                        // The centred square of the texture, so a wide picture is cropped, not squeezed.
                        readonly property real aspect: picture.implicitHeight > 0
                                                        ? picture.implicitWidth / picture.implicitHeight : 1
                        readonly property real shownWidth: aspect > 1 ? 1 / aspect : 1
                        readonly property real shownHeight: aspect > 1 ? 1 : aspect
                        readonly property rect sourceRect: Qt.rect((1 - shownWidth) / 2, (1 - shownHeight) / 2,
                                                                   shownWidth, shownHeight)

                        anchors.fill: parent
                        visible: picture.status === Image.Ready
                        fragmentShader: "qrc:/qt/qml/Velmora/Kit/shaders/roundedimage.frag.qsb"
                    }
                }

                Text {
                    objectName: "profileName"
                    anchors.verticalCenter: parent.verticalCenter
                    width: column.width - avatar.width - column.collapsedWidth / 2 - 16
                    opacity: column.labelOpacity
                    text: root.profileName
                    textFormat: Text.PlainText
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: root.compact ? Theme.fontBody : Theme.fontBodyLarge
                    font.bold: true
                    elide: Text.ElideRight
                }
            }

            Repeater {
                model: root.entries

                delegate: MenuEntry {
                    id: row

                    required property var modelData

                    objectName: "railEntry" + modelData.index
                    Layout.fillWidth: true
                    Layout.preferredHeight: root.compact ? 40 : 52
                    // The header's gap before the first entry, a larger one before the second group.
                    Layout.topMargin: modelData.index === 0 ? (root.compact ? Theme.spacingSmall : Theme.spacingXLarge)
                                    : modelData.index === root.secondGroupStart ? (root.compact ? Theme.spacingMedium : 36) : 0
                    Layout.bottomMargin: modelData.index === root.logoutIndex ? (root.compact ? Theme.spacingSmall : Theme.spacingXLarge) : 0
                    radius: 0
                    text: modelData.label
                    iconName: modelData.icon
                    iconSize: column.iconSize
                    labelSize: root.compact ? 13 : Theme.fontBodyLarge
                    labelOpacity: column.labelOpacity
                    leftPadding: (column.collapsedWidth - column.iconSize) / 2
                    selected: modelData.index === root.selectedPage && modelData.index !== root.logoutIndex
                    showCheck: false
                    iconColor: selected || showFocus ? Theme.text : Theme.textHint
                    labelColor: selected || showFocus ? Theme.text : Theme.textHint
                    color: showFocus ? Theme.white12 : selected ? Theme.white8 : hovered ? Theme.white6 : "transparent"
                    focus: modelData.index === root.selectedPage
                    onActivated: root.pageActivated(modelData.index)

                    Rectangle {
                        objectName: "selectionBar"
                        width: 4
                        height: parent.height
                        color: Theme.accent
                        visible: row.selected
                    }
                }
            }
        }
    }
}
