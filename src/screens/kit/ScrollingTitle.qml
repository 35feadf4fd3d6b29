import QtQuick
import Velmora.Kit

// A poster's title line. At rest: up to two lines, cut with an ellipsis. Highlighted: one line
// that, when it does not fit, scrolls to its end, pauses, returns and pauses again, for as long
// as the highlight lasts. Only highlighted titles animate.
Item {
    id: root

    property string text
    property bool highlighted: false
    property color color: Theme.text
    property int pixelSize: Theme.fontCaption
    property int fontWeight: Font.DemiBold

    // The loop is on; it ends by itself when the line fits.
    property bool running: false
    readonly property real scrollOffset: view.contentX
    readonly property real maxOffset: Math.max(0, view.contentWidth - view.width)

    // What the loop is doing now: waiting before a pass, going to the end, resting there,
    // coming back, resting at the start.
    enum Phase {
        Idle,
        Waiting,
        Forward,
        AtEnd,
        Back,
        AtStart
    }
    property int phase: ScrollingTitle.Phase.Idle

    implicitHeight: highlighted ? line.implicitHeight : wrapped.implicitHeight

    function laidOut() {
        return view.width > 0 && view.height > 0;
    }

    function start() {
        running = true;
        phase = ScrollingTitle.Phase.Waiting;
        pause.interval = 600;
        pause.restart();
    }

    function stop() {
        running = false;
        phase = ScrollingTitle.Phase.Idle;
        pause.stop();
        travel.stop();
        if (laidOut())
            view.contentX = 0;
    }

    function step() {
        if (!running)
            return;
        switch (phase) {
        case ScrollingTitle.Phase.Waiting:
        case ScrollingTitle.Phase.AtStart:
            if (!laidOut() || maxOffset <= 0) {
                // Fits on its line (or is not laid out): nothing to show.
                phase = ScrollingTitle.Phase.Idle;
                return;
            }
            phase = ScrollingTitle.Phase.Forward;
            travel.to = maxOffset;
            travel.duration = maxOffset * 35;
            travel.easing.type = Easing.Linear;
            travel.restart();
            break;
        case ScrollingTitle.Phase.Forward:
            phase = ScrollingTitle.Phase.AtEnd;
            pause.interval = 1000;
            pause.restart();
            break;
        case ScrollingTitle.Phase.AtEnd:
            phase = ScrollingTitle.Phase.Back;
            travel.to = 0;
            travel.duration = 500;
            travel.easing.type = Easing.OutCubic;
            travel.restart();
            break;
        case ScrollingTitle.Phase.Back:
            phase = ScrollingTitle.Phase.AtStart;
            pause.interval = 1000;
            pause.restart();
            break;
        }
    }

    onHighlightedChanged: highlighted ? start() : stop()
    Component.onCompleted: {
        if (highlighted)
            start();
    }

    Timer {
        id: pause

        repeat: false
        onTriggered: root.step()
    }

    NumberAnimation {
        id: travel

        target: view
        property: "contentX"
        onFinished: root.step()
    }

    Text {
        id: wrapped

        width: root.width
        visible: !root.highlighted
        text: root.text
        textFormat: Text.PlainText
        color: root.color
        font.family: Theme.fontFamily
        font.pixelSize: root.pixelSize
        font.weight: root.fontWeight
        wrapMode: Text.Wrap
        maximumLineCount: 2
        elide: Text.ElideRight
    }

    Flickable {
        id: view

        width: root.width
        height: line.implicitHeight
        visible: root.highlighted
        interactive: false
        clip: true
        contentWidth: line.implicitWidth
        contentHeight: line.implicitHeight
        boundsBehavior: Flickable.StopAtBounds

        Text {
            id: line

            text: root.text
            textFormat: Text.PlainText
            color: root.color
            font.family: Theme.fontFamily
            font.pixelSize: root.pixelSize
            font.weight: root.fontWeight
            maximumLineCount: 1
        }
    }
}
