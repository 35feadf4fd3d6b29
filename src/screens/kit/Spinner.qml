import QtQuick
import Velmora.Kit

// The indeterminate progress circle, in the accent red unless told otherwise.
Item {
    id: root

    property color color: Theme.accent
    property real lineWidth: Math.max(2, size / 12)
    property real size: 40
    property bool running: visible

    implicitWidth: size
    implicitHeight: size

    Canvas {
        id: arc

        anchors.centerIn: parent
        width: root.size
        height: root.size
        onPaint: {
            const ctx = getContext("2d");
            ctx.reset();
            ctx.lineWidth = root.lineWidth;
            ctx.lineCap = "round";
            ctx.strokeStyle = root.color;
            ctx.beginPath();
            const r = (root.size - root.lineWidth) / 2;
            ctx.arc(root.size / 2, root.size / 2, r, 0, Math.PI * 1.5, false);
            ctx.stroke();
        }

        RotationAnimator on rotation {
            from: 0
            to: 360
            duration: 1100
            loops: Animation.Infinite
            running: root.running
        }
    }

    onColorChanged: arc.requestPaint()
    onSizeChanged: arc.requestPaint()
}
