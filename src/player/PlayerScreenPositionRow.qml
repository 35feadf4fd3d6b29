import QtQuick
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Velmora.Kit
import Velmora.Player

// The overlay's bottom row for what plays in the libmpv engine: the position slider, with the
// position and the duration under its ends. Dragging seeks at once; with the focus, Left and
// Right seek 10 seconds.
ColumnLayout {
    id: root

    required property PlayerScreen screen

    spacing: 0

    Slider {
        id: slider

        objectName: "positionSlider"
        Layout.fillWidth: true
        from: 0
        to: root.screen.sliderMaximum
        value: root.screen.sliderValue
        stepSize: 10
        Accessible.name: "Posición"
        onMoved: root.screen.seekTo(value)

        background: Rectangle {
            x: slider.leftPadding
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: slider.availableWidth
            height: 4
            radius: 2
            color: Theme.white24

            Rectangle {
                width: slider.visualPosition * parent.width
                height: parent.height
                radius: 2
                color: Theme.accent
            }
        }
        handle: Rectangle {
            x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
            y: slider.topPadding + slider.availableHeight / 2 - height / 2
            width: 14
            height: 14
            radius: 7
            color: Theme.accent
            border.color: Theme.focusRing
            border.width: slider.activeFocus ? 2 : 0
        }
    }
    RowLayout {
        Layout.fillWidth: true

        Text {
            text: root.screen.positionText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
        Item {
            Layout.fillWidth: true
        }
        Text {
            text: root.screen.durationText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
    }
}
