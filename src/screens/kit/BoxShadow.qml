import QtQuick

// A soft shadow or glow around the rectangle this item covers (anchor it to the box). Sizes as
// designers give them: a blur radius, a spread that grows the box, an offset.
Item {
    id: root

    property color color: Qt.rgba(0, 0, 0, 0.5)
    property real blur: 10
    property real spread: 0
    property real offsetX: 0
    property real offsetY: 0
    property real radius: 0
    // Leave the box itself clear, for glows behind see-through content.
    property bool cutOut: false

    readonly property real sigma: blur > 0 ? blur * 0.57735 + 0.5 : 0.5
    readonly property real extent: Math.ceil(3 * sigma + Math.max(0, spread)
                                             + Math.max(Math.abs(offsetX), Math.abs(offsetY)) + 1)

    // The scene graph of the software renderer (tests) cannot run shaders.
    visible: GraphicsInfo.api !== GraphicsInfo.Software && color.a > 0 && width > 0 && height > 0

    ShaderEffect {
        readonly property color color: root.color
        readonly property size itemSize: Qt.size(width, height)
        readonly property rect box: Qt.rect(root.extent - root.spread + root.offsetX,
                                            root.extent - root.spread + root.offsetY,
                                            root.width + 2 * root.spread,
                                            root.height + 2 * root.spread)
        readonly property real radius: Math.max(0, root.radius + root.spread)
        readonly property real sigma: root.sigma
        readonly property rect hole: root.cutOut ? Qt.rect(root.extent, root.extent, root.width, root.height)
                                                 : Qt.rect(0, 0, 0, 0)
        readonly property real holeRadius: root.radius

        x: -root.extent
        y: -root.extent
        width: root.width + 2 * root.extent
        height: root.height + 2 * root.extent
        fragmentShader: "qrc:/qt/qml/Velmora/Kit/shaders/boxshadow.frag.qsb"
    }
}
