import QtQuick
import Velmora.Kit

// A card's picture: loaded asynchronously at about the size it is drawn, scaled to cover and
// cropped, clipped to rounded corners. When it cannot be loaded it walks the fallback ladder
// and ends on a placeholder icon.
Item {
    id: root

    property string source
    property string seedId
    property int shape: Artwork.Poster
    property string imageProxyEndpoint: Artwork.imageProxyEndpoint
    property string placeholderImageEndpoint: Artwork.placeholderImageEndpoint
    property real radius: 0
    property string placeholderIcon: "movie"
    property real placeholderIconSize: 24

    readonly property int attempt: ladder.attempt
    readonly property bool exhausted: ladder.exhausted
    readonly property bool ready: picture.status === Image.Ready
    readonly property url currentUrl: ladder.url

    readonly property bool hasShaders: GraphicsInfo.api !== GraphicsInfo.Software

    // Decoding steps of 64 keep a window resize from reloading every picture.
    function decodeSize(logical) {
        return Math.max(64, Math.ceil(logical / 64) * 64);
    }

    ArtworkLadder {
        id: ladder

        source: root.source
        seedId: root.seedId
        shape: root.shape
        imageProxyEndpoint: root.imageProxyEndpoint
        placeholderImageEndpoint: root.placeholderImageEndpoint
    }

    // While loading, after a failure, and behind the final icon: white at about 10 %.
    Rectangle {
        anchors.fill: parent
        radius: root.radius
        color: Theme.white10
        visible: !root.ready
    }

    Icon {
        objectName: "placeholderIcon"
        anchors.centerIn: parent
        visible: ladder.exhausted
        name: root.placeholderIcon
        size: root.placeholderIconSize
        color: Theme.iconPlaceholder
    }

    Image {
        id: picture

        anchors.fill: parent
        source: ladder.url
        asynchronous: true
        fillMode: Image.PreserveAspectCrop
        // Qt.size() gives a QSizeF; whole numbers here, so the QSize it becomes is the same.
        sourceSize: Qt.size(root.decodeSize(root.width), root.decodeSize(root.height)) // qmllint disable type
        smooth: true
        // With shaders the rounded copy below draws it.
        visible: root.ready && !root.hasShaders
        onStatusChanged: {
            if (status === Image.Error)
                ladder.reportFailure();
        }
    }

    ShaderEffect {
        id: rounded

        // Part of the texture that covers the item, as the crop of a scale-to-cover picture.
        readonly property real textureAspect: picture.implicitHeight > 0
                                              ? picture.implicitWidth / picture.implicitHeight : 1
        readonly property real itemAspect: height > 0 ? width / height : 1
        readonly property real shownWidth: textureAspect > itemAspect ? itemAspect / textureAspect : 1
        readonly property real shownHeight: textureAspect > itemAspect ? 1 : textureAspect / itemAspect

        readonly property var source: picture
        readonly property size itemSize: Qt.size(width, height)
        readonly property real radius: root.radius
        readonly property rect sourceRect: Qt.rect((1 - shownWidth) / 2, (1 - shownHeight) / 2,
                                                   shownWidth, shownHeight)

        anchors.fill: parent
        visible: root.ready && root.hasShaders
        fragmentShader: "qrc:/qt/qml/Velmora/Kit/shaders/roundedimage.frag.qsb"
    }
}
