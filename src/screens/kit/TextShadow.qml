import QtQuick

// A soft shadow under a text (or any item): its shape blurred and filled with one colour. Place
// it just before the source, as its sibling. The blur is drawn into a layer once and reused
// until the source changes.
Item {
    id: root

    required property Item source
    property real blur: 10
    property color color: Qt.rgba(0, 0, 0, 0.85)

    readonly property real sigma: blur * 0.57735 + 0.5
    readonly property real pad: Math.ceil(3 * sigma)

    x: source.x - pad
    y: source.y - pad
    width: source.width + 2 * pad
    height: source.height + 2 * pad
    visible: source.visible && GraphicsInfo.api !== GraphicsInfo.Software
    layer.enabled: visible

    ShaderEffectSource {
        id: capture

        anchors.fill: parent
        sourceItem: root.source
        sourceRect: Qt.rect(-root.pad, -root.pad, root.width, root.height)
        visible: false
    }

    ShaderEffect {
        readonly property var source: capture
        readonly property size texelSize: Qt.size(1 / Math.max(1, width), 1 / Math.max(1, height))
        readonly property real sigma: root.sigma
        readonly property color color: root.color

        anchors.fill: parent
        fragmentShader: "qrc:/qt/qml/Velmora/Kit/shaders/blur.frag.qsb"
    }
}
