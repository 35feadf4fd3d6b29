import QtQuick
import Velmora.Kit

// Poster cards: with and without a picture and a rating, at rest, focused, hovered with a long
// title that scrolls, and the compact size.
Rectangle {
    id: root

    property string artBase
    readonly property var cards: [p1, p2, p3, p4, p5, p6, c1, c2, c3, c4, c5]
    property bool ready: cards.every(card => card.artworkReady || card.artworkExhausted)
    property int settleTime: 1800

    function prepare() {
        p2.forceActiveFocus();
        // As if the pointer rested on it.
        p4.highlighted = true;
    }

    color: Theme.background

    component Labelled: Column {
        property alias label: caption.text
        default property alias card: holder.data

        spacing: 10

        Item {
            id: holder

            width: childrenRect.width
            height: childrenRect.height
        }

        Text {
            id: caption

            width: 100
            horizontalAlignment: Text.AlignHCenter
            textFormat: Text.PlainText
            color: Theme.textHint
            font.family: Theme.fontFamily
            font.pixelSize: 11
            wrapMode: Text.Wrap
        }
    }

    component RailTitle: Text {
        textFormat: Text.PlainText
        color: text.indexOf("Próximos") >= 0 ? Theme.accent : Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.bold: true
    }

    Column {
        x: 48
        y: 36
        spacing: 8

        RailTitle {
            text: "Películas de Estreno"
        }

        Row {
            spacing: 24

            Labelled {
                label: "con imagen y nota"
                PosterCard {
                    id: p1

                    width: 100
                    height: 155
                    itemId: "vod_1"
                    title: "Noche de tormenta"
                    posterUrl: root.artBase + "/poster-0.png"
                    rating: 7.46
                }
            }
            Labelled {
                label: "con foco"
                PosterCard {
                    id: p2

                    width: 100
                    height: 155
                    itemId: "vod_2"
                    title: "El último viaje"
                    posterUrl: root.artBase + "/poster-1.png"
                    rating: 8
                }
            }
            Labelled {
                label: "nota 0: sin insignia"
                PosterCard {
                    id: p3

                    width: 100
                    height: 155
                    itemId: "vod_3"
                    title: "Bosque"
                    posterUrl: root.artBase + "/poster-2.png"
                }
            }
            Labelled {
                label: "bajo el puntero, título largo en movimiento"
                PosterCard {
                    id: p4

                    width: 100
                    height: 155
                    itemId: "vod_4"
                    title: "Fuego en la montaña: la historia completa"
                    posterUrl: root.artBase + "/poster-3.png"
                    rating: 9.1
                }
            }
            Labelled {
                label: "sin imagen: icono final"
                PosterCard {
                    id: p5

                    width: 100
                    height: 155
                    itemId: "vod_5"
                    title: "Documental sin portada"
                    posterUrl: ""
                    rating: 6.25
                }
            }
            Labelled {
                label: "enlace roto, sin nota"
                PosterCard {
                    id: p6

                    width: 100
                    height: 155
                    itemId: "live_6"
                    title: "Canal 24 Horas"
                    posterUrl: root.artBase + "/no-existe.png"
                }
            }
        }

        Item {
            width: 1
            height: 22
        }

        RailTitle {
            text: "Próximos Eventos · compacto"
            font.pixelSize: 13
        }

        Row {
            spacing: 24

            Labelled {
                label: "85 × 130"
                PosterCard {
                    id: c1

                    width: 85
                    height: 130
                    itemId: "live_11"
                    title: "Final de copa 21:00"
                    posterUrl: root.artBase + "/poster-4.png"
                }
            }
            Labelled {
                label: "con nota"
                PosterCard {
                    id: c2

                    width: 85
                    height: 130
                    itemId: "live_12"
                    title: "Boxeo 22:30"
                    posterUrl: root.artBase + "/poster-5.png"
                    rating: 5.5
                }
            }
            Labelled {
                label: "sin imagen"
                PosterCard {
                    id: c3

                    width: 85
                    height: 130
                    itemId: "live_13"
                    title: "Previa 19:00 - Partido 20:00"
                    posterUrl: "   "
                }
            }
        }

        Item {
            width: 1
            height: 22
        }

        RailTitle {
            text: "Rejilla: columnas = ancho / 110, mínimo 4"
            font.pixelSize: 13
        }

        Row {
            spacing: 10

            PosterCard {
                id: c4

                width: 100
                height: 154
                itemId: "vod_21"
                title: "Marea alta"
                posterUrl: root.artBase + "/poster-4.png"
                rating: 7.2
            }
            PosterCard {
                id: c5

                width: 100
                height: 154
                itemId: "vod_22"
                title: "Oro"
                posterUrl: root.artBase + "/poster-5.png"
                rating: 6.8
            }

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "1280 → " + Theme.gridColumns(1280) + " columnas · 400 → " + Theme.gridColumns(400)
                      + " · 550 → " + Theme.gridColumns(550)
                textFormat: Text.PlainText
                color: Theme.textHint
                font.family: Theme.fontFamily
                font.pixelSize: 12
            }
        }
    }
}
