// The posters are only ever made here, so they may use this file's ids.
pragma ComponentBehavior: Bound

import QtQuick
import Velmora.Kit

// A rail as the home page draws it: a title and a row of posters. Used as page content behind
// dialogs and messages.
Column {
    id: root

    property string title: "Películas de Estreno"
    property string artBase
    property int count: 8

    spacing: 6

    Text {
        text: root.title
        textFormat: Text.PlainText
        color: root.title.indexOf("Próximos") >= 0 ? Theme.accent : Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 15
        font.bold: true
    }

    Row {
        Repeater {
            model: root.count

            PosterCard {
                required property int index

                width: 100
                height: 155
                itemId: "vod_" + (100 + index)
                title: ["Noche de tormenta", "El último viaje", "Bosque", "Fuego", "Marea alta", "Oro"][index % 6]
                posterUrl: root.artBase + "/poster-" + (index % 6) + ".png"
                rating: [7.46, 8, 6.25, 9.1, 5.5, 0][index % 6]
            }
        }
    }
}
