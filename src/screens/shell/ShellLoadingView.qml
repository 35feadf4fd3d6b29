import QtQuick
import Velmora.Kit

// Stands in for rail and page while the shell loads its catalogue: the vendor's logo (a TV icon
// when there is none), the name, and a bar filled to loadProgress with its percentage.
Rectangle {
    id: root

    property real loadProgress: 0
    property string logoUrl

    readonly property real clampedProgress: Math.max(0, Math.min(1, loadProgress))

    color: Theme.background

    Column {
        anchors.centerIn: parent
        spacing: Theme.spacingLarge

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: logo.visible ? logo.width : fallbackIcon.width
            height: 100

            Image {
                id: logo

                objectName: "logo"
                height: 100
                fillMode: Image.PreserveAspectFit
                source: root.logoUrl
                asynchronous: true
                visible: status === Image.Ready
            }

            Icon {
                id: fallbackIcon

                objectName: "fallbackIcon"
                visible: root.logoUrl.length === 0 || logo.status === Image.Error
                name: "live_tv"
                size: 100
                color: Theme.accent
            }
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: Product.title
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontDisplay
            font.bold: true
        }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Cargando contenido y actualizando catálogo..."
            textFormat: Text.PlainText
            color: Theme.textHint
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }

        Rectangle {
            objectName: "progressTrack"
            anchors.horizontalCenter: parent.horizontalCenter
            width: 300
            height: 8
            radius: Theme.radiusSmall
            color: Theme.white12

            Rectangle {
                objectName: "progressFill"
                width: parent.width * root.clampedProgress
                height: parent.height
                radius: Theme.radiusSmall
                color: Theme.accent
            }
        }

        Text {
            objectName: "percentage"
            anchors.horizontalCenter: parent.horizontalCenter
            // Truncated, but not below what the progress means: 0.29 × 100 is 28.999… in binary.
            text: Math.floor(root.clampedProgress * 100 + 1e-9) + "%"
            textFormat: Text.PlainText
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontBody
        }
    }
}
