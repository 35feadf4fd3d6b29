pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit
import Velmora.Shell

// The home page's wide slides, each 92 % of the width and centred so the neighbours peek in at
// the sides. Every 6 seconds it moves on to the next slide (800 ms, fast out and slow in) and
// from the last straight back to the first; any change of slide, by swipe, key or timer, starts
// the 6 seconds again. Enter, Select or Space opens the current slide. An empty list shows a
// spinner.
FocusScope {
    id: root

    required property FeaturedSlideListModel slides
    // False until the page lets the carousel make its slides.
    property bool ready: true
    property int currentIndex: 0
    readonly property alias autoAdvance: advanceTimer
    readonly property alias moving: glide.running
    readonly property real pageWidth: width * 0.92

    signal slideActivated(int row)

    // Where the view stands when `index` is the centred slide.
    function offsetFor(index) {
        return view.originX - view.leftMargin + index * pageWidth;
    }

    function show(index, animated) {
        index = Math.max(0, Math.min(view.count - 1, index));
        glide.stop();
        if (animated) {
            glide.from = view.contentX;
            glide.to = offsetFor(index);
            glide.start();
        } else {
            view.contentX = offsetFor(index);
        }
        currentIndex = index;
    }

    // The timer's step: the next slide animated, or the first one at once.
    function advance() {
        if (view.count === 0 || width <= 0)
            return;
        const next = currentIndex + 1;
        show(next < view.count ? next : 0, next < view.count);
    }

    onCurrentIndexChanged: advanceTimer.restart()
    onWidthChanged: if (!glide.running) view.contentX = offsetFor(currentIndex)

    Keys.onPressed: event => {
        if (event.key === Qt.Key_Left && currentIndex > 0) {
            show(currentIndex - 1, true);
            event.accepted = true;
        } else if (event.key === Qt.Key_Right && currentIndex < view.count - 1) {
            show(currentIndex + 1, true);
            event.accepted = true;
        }
    }

    Spinner {
        anchors.centerIn: parent
        visible: view.count === 0
        running: visible
        color: Theme.accent
    }

    ListView {
        id: view

        objectName: "carouselView"
        anchors.fill: parent
        orientation: ListView.Horizontal
        leftMargin: (width - root.pageWidth) / 2
        rightMargin: leftMargin
        boundsBehavior: Flickable.StopAtBounds
        keyNavigationEnabled: false
        // The view gives its focus to its current card, which must be the slide shown.
        currentIndex: root.currentIndex
        highlightFollowsCurrentItem: false
        focus: true
        model: root.ready ? root.slides : null
        Accessible.role: Accessible.List
        Accessible.name: "Destacados"
        ActivationKeys.space: true
        ActivationKeys.onActivated: if (count > 0) root.slideActivated(root.currentIndex)

        property int swipeStart: 0

        // A new list starts at its first slide.
        onCountChanged: root.show(0, false)
        // A swipe moves one slide, however fast it was: a fifth of a page is enough.
        onMovementStarted: swipeStart = root.currentIndex
        onFlickStarted: cancelFlick()
        onMovementEnded: {
            const shift = (contentX - root.offsetFor(swipeStart)) / root.pageWidth;
            root.show(swipeStart + (shift > 0.2 ? 1 : shift < -0.2 ? -1 : 0), true);
        }

        delegate: FeaturedSlideCard {
            required property int index
            required slideId
            required title
            required imageUrl
            required rating
            required isSponsor

            width: root.pageWidth
            height: view.height
            activeFocusOnTab: false
            isCurrent: index === root.currentIndex
            highlighted: isCurrent && root.activeFocus
            onActivated: root.slideActivated(index)
        }
    }

    NumberAnimation {
        id: glide

        target: view
        property: "contentX"
        duration: 800
        easing.type: Easing.Bezier
        easing.bezierCurve: [0.4, 0.0, 0.2, 1.0, 1.0, 1.0]
    }

    Timer {
        id: advanceTimer

        interval: 6000
        repeat: true
        running: true
        onTriggered: root.advance()
    }
}
