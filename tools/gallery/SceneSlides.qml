import QtQuick
import Velmora.Kit

// Carousel slides: the current one with the keyboard focus between its neighbours (one a
// sponsor), then a slide whose picture failed and a sponsor slide that is not current.
Rectangle {
    id: root

    property string artBase
    readonly property var slides: [previous, current, next, broken, sponsor]
    property bool ready: slides.every(slide => slide.artworkReady || slide.artworkExhausted)
    property int settleTime: 1200

    function prepare() {
        current.forceActiveFocus();
    }

    color: Theme.background

    Item {
        id: carousel

        readonly property real slideWidth: width * 0.92

        width: parent.width
        height: 330
        y: 14
        clip: true

        FeaturedSlideCard {
            id: previous

            x: (carousel.width - carousel.slideWidth) / 2 - carousel.slideWidth
            width: carousel.slideWidth
            height: carousel.height
            slideId: "mv_vod_1"
            title: "Noche de tormenta"
            imageUrl: root.artBase + "/backdrop-1.png"
            rating: 7.8
        }

        FeaturedSlideCard {
            id: current

            x: (carousel.width - carousel.slideWidth) / 2
            width: carousel.slideWidth
            height: carousel.height
            slideId: "mv_vod_2"
            title: "Horizonte rojo: el regreso"
            imageUrl: root.artBase + "/backdrop-0.png"
            rating: 8.45
            isCurrent: true
        }

        FeaturedSlideCard {
            id: next

            x: (carousel.width + carousel.slideWidth) / 2
            width: carousel.slideWidth
            height: carousel.height
            slideId: "ad_1"
            title: "Promoción de verano"
            imageUrl: root.artBase + "/backdrop-2.png"
            isSponsor: true
        }
    }

    Row {
        x: 16
        y: 370
        spacing: 0

        FeaturedSlideCard {
            id: broken

            width: 624
            height: 300
            slideId: "sr_series_9"
            title: "Serie sin fondo (icono final)"
            imageUrl: root.artBase + "/no-existe.png"
            rating: 6.9
            isCurrent: true
        }

        FeaturedSlideCard {
            id: sponsor

            width: 624
            height: 300
            slideId: "ad_2"
            title: "Patrocinio con nota: la nota no se muestra"
            imageUrl: root.artBase + "/backdrop-4.png"
            rating: 9
            isSponsor: true
        }
    }
}
