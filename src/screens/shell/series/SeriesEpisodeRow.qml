import QtQuick
import Velmora.Kit

// One episode on the series page: the number on a red disc, the title with its one-line plot,
// and a play icon. A click, or Enter, Select or Space while focused, plays it.
Rectangle {
    id: root

    required property int episodeNum
    required property string title
    required property string plot
    property bool showFocus: activeFocus

    signal activated

    implicitHeight: Math.max(56, texts.implicitHeight + 20)
    radius: 6
    color: showFocus ? Theme.white24 : hover.hovered ? Theme.white12 : Theme.white10
    border.width: showFocus ? 2 : 0
    border.color: Theme.focusRing
    activeFocusOnTab: true

    Accessible.role: Accessible.Button
    Accessible.name: "Episodio " + episodeNum + ": " + title
    Accessible.onPressAction: root.activated()

    ActivationKeys.space: true
    ActivationKeys.onActivated: root.activated()

    Behavior on color {
        ColorAnimation {
            duration: Theme.focusAnimation
        }
    }

    HoverHandler {
        id: hover

        cursorShape: Qt.PointingHandCursor
    }

    TapHandler {
        onTapped: root.activated()
    }

    Rectangle {
        id: disc

        anchors.left: parent.left
        anchors.leftMargin: Theme.spacingMedium
        anchors.verticalCenter: parent.verticalCenter
        width: 32
        height: 32
        radius: 16
        color: Theme.accent

        Text {
            anchors.centerIn: parent
            text: root.episodeNum
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
            font.bold: true
        }
    }

    Column {
        id: texts

        anchors.left: disc.right
        anchors.leftMargin: Theme.spacingMedium
        anchors.right: play.left
        anchors.rightMargin: Theme.spacingMedium
        anchors.verticalCenter: parent.verticalCenter
        spacing: 2

        Text {
            width: parent.width
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
            font.weight: Font.DemiBold
        }

        Text {
            width: parent.width
            visible: root.plot.length > 0
            text: root.plot
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            color: Theme.textHint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }
    }

    Icon {
        id: play

        anchors.right: parent.right
        anchors.rightMargin: Theme.spacingMedium
        anchors.verticalCenter: parent.verticalCenter
        name: "play_circle"
        size: 28
        color: Theme.textSecondary
    }
}
