import QtQuick
import Velmora.Kit

// A profile picture cropped to a circle on a faint disc. A picture that cannot be loaded leaves
// the disc empty.
Item {
    id: root

    property string source
    property real size: 108

    readonly property bool ready: picture.status === Image.Ready
    readonly property bool hasShaders: GraphicsInfo.api !== GraphicsInfo.Software

    implicitWidth: size
    implicitHeight: size

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: Theme.white10
    }

    Image {
        id: picture

        anchors.fill: parent
        source: root.source
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        // Decoded at twice the drawn size for sharp edges on high-density screens.
        sourceSize: Qt.size(2 * Math.ceil(root.size), 2 * Math.ceil(root.size)) // qmllint disable type
        // With shaders the round copy below draws it.
        visible: root.ready && !root.hasShaders
    }

    // The picture clipped to the disc, by the kit's rounded-picture shader.
    ShaderEffect {
        readonly property var source: picture
        readonly property size itemSize: Qt.size(width, height)
        readonly property real radius: width / 2
        // The centred square of the texture, so a wide picture is cropped, not squeezed.
        readonly property real aspect: picture.implicitHeight > 0
                                       ? picture.implicitWidth / picture.implicitHeight : 1
        readonly property real shownWidth: aspect > 1 ? 1 / aspect : 1
        readonly property real shownHeight: aspect > 1 ? 1 : aspect
        readonly property rect sourceRect: Qt.rect((1 - shownWidth) / 2, (1 - shownHeight) / 2,
                                                   shownWidth, shownHeight)

        anchors.fill: parent
        visible: root.ready && root.hasShaders
        fragmentShader: "qrc:/qt/qml/Velmora/Kit/shaders/roundedimage.frag.qsb"
    }
}
