pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls.Basic
import Velmora.Kit
import Velmora.Shell

// Draws the series page: a spinner while the panel answers, an error page with a back arrow and a
// retry when it gave nothing, otherwise the series' picture under a shade with the title, heart,
// facts, synopsis, season chips and episode rows in one scroll. Arrow keys move between controls; Back
// keys the controls leave go to the navigator, which closes the page once the details are shown.
FocusScope {
    id: root

    required property SeriesDetailScreen screen
    readonly property string shown: screen.isLoadingDetails ? "loading"
                                                            : screen.hasDetails ? "details" : "error"

    // The shown page takes the keys: the selected season's chip has the focus first.
    function focusShown() {
        if (shown === "error")
            failure.forceActiveFocus();
        else if (shown === "details")
            FocusNavigation.focusItem(selectedChip());
    }

    function selectedChip(): Item {
        const chip = seasonRepeater.itemAt(Math.max(0, screen.selectedSeasonIndex));
        if (chip)
            return chip;
        return detailsBack;
    }

    focus: true
    // After the page's bindings have caught up with the answer, so the chips exist.
    onShownChanged: focusLater.restart()
    Keys.onPressed: event => event.accepted = shown === "details" && FocusNavigation.move(details, event.key)
    StackView.onActivated: forceActiveFocus()

    Timer {
        id: focusLater

        interval: 0
        onTriggered: root.focusShown()
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    Spinner {
        objectName: "seriesSpinner"
        anchors.centerIn: parent
        visible: root.shown === "loading"
        color: Theme.accent
    }

    Item {
        objectName: "seriesError"
        anchors.fill: parent
        visible: root.shown === "error"

        IconButton {
            id: errorBack

            objectName: "errorBackButton"
            x: 16
            y: 16
            iconName: "arrow_back"
            toolTipText: "Atrás"
            onClicked: root.screen.goBack()
            Keys.onRightPressed: failure.forceActiveFocus()
            Keys.onDownPressed: failure.forceActiveFocus()
        }

        FailedLoadNotice {
            id: failure

            objectName: "seriesFailure"
            anchors.centerIn: parent
            text: "No fue posible cargar la información de esta serie."
            onRetryRequested: root.screen.retry()
            Keys.onUpPressed: errorBack.forceActiveFocus()
            Keys.onLeftPressed: errorBack.forceActiveFocus()
        }
    }

    Item {
        id: details

        anchors.fill: parent
        visible: root.shown === "details"

        Image {
            objectName: "seriesBackdrop"
            anchors.fill: parent
            source: root.screen.details.imageUrl
            fillMode: Image.PreserveAspectCrop
            verticalAlignment: Image.AlignTop
            horizontalAlignment: Image.AlignHCenter
            asynchronous: true
            cache: true
            sourceSize.width: Math.min(1920, width)
        }

        Rectangle {
            anchors.fill: parent
            gradient: Gradient {
                GradientStop {
                    position: 0
                    color: "transparent"
                }
                GradientStop {
                    position: 0.35
                    color: Theme.alpha(Theme.background, 0.8)
                }
                GradientStop {
                    position: 0.7
                    color: Theme.background
                }
            }
        }

        Flickable {
            id: scroll

            objectName: "seriesScroll"
            anchors.fill: parent
            contentWidth: width
            contentHeight: column.implicitHeight + 16 + 40
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Column {
                id: column

                x: 32
                y: 16
                width: scroll.width - 64
                spacing: Theme.spacingLarge

                IconButton {
                    id: detailsBack

                    objectName: "backButton"
                    iconName: "arrow_back"
                    iconSize: 28
                    fillColor: Theme.alpha("black", 0.45)
                    toolTipText: "Atrás"
                    onClicked: root.screen.goBack()
                    // The top rows go to each other, not to whatever chip lies nearest.
                    Keys.onRightPressed: FocusNavigation.focusItem(heart)
                    Keys.onDownPressed: FocusNavigation.focusItem(heart)
                }

                Row {
                    width: parent.width
                    spacing: Theme.spacingMedium

                    Text {
                        objectName: "seriesName"
                        width: parent.width - heart.width - parent.spacing
                        anchors.verticalCenter: parent.verticalCenter
                        text: root.screen.details.name
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: 32
                        font.bold: true
                    }

                    IconButton {
                        id: heart

                        objectName: "heartButton"
                        anchors.verticalCenter: parent.verticalCenter
                        iconName: root.screen.isFavoriteSeries ? "favorite" : "favorite_border"
                        iconSize: 32
                        iconColor: root.screen.isFavoriteSeries ? Theme.accent : Theme.text
                        toolTipText: root.screen.isFavoriteSeries ? "Quitar de Favoritos" : "Añadir a Favoritos"
                        onClicked: root.screen.toggleFavorite()
                        Keys.onLeftPressed: FocusNavigation.focusItem(detailsBack)
                        Keys.onUpPressed: FocusNavigation.focusItem(detailsBack)
                        Keys.onDownPressed: FocusNavigation.focusItem(root.selectedChip())
                    }
                }

                Row {
                    objectName: "factsRow"
                    spacing: Theme.spacingMedium
                    visible: root.screen.details.rating > 0 || root.screen.details.releaseDate.length > 0
                             || root.screen.details.genre.length > 0

                    RatingBadge {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: root.screen.details.rating > 0
                        rating: root.screen.details.rating
                        starSize: 12
                        gap: 3
                        fontSize: Theme.fontBadge
                        horizontalPadding: 6
                        verticalPadding: 3
                        radius: Theme.radiusSmall
                        color: Theme.amberBadge
                        starColor: "black"
                        textColor: "black"
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text.length > 0
                        text: root.screen.details.releaseDate
                        textFormat: Text.PlainText
                        color: Theme.textSecondary
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }

                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        visible: text.length > 0
                        text: root.screen.details.genre
                        textFormat: Text.PlainText
                        color: Theme.textHint
                        font.family: Theme.fontFamily
                        font.pixelSize: 13
                    }
                }

                Text {
                    objectName: "synopsis"
                    width: Math.min(750, parent.width)
                    text: root.screen.details.plot
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    maximumLineCount: 8
                    elide: Text.ElideRight
                    lineHeight: 1.4
                    color: Theme.textSecondary
                    font.family: Theme.fontFamily
                    font.pixelSize: 13
                }

                Text {
                    text: "Temporadas"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                }

                Flickable {
                    id: seasonScroll

                    width: parent.width
                    height: 38
                    contentWidth: seasonRow.implicitWidth
                    flickableDirection: Flickable.HorizontalFlick
                    boundsBehavior: Flickable.StopAtBounds
                    clip: true

                    Row {
                        id: seasonRow

                        objectName: "seasonChips"
                        anchors.verticalCenter: parent.verticalCenter
                        spacing: 10

                        Accessible.role: Accessible.List
                        Accessible.name: "Temporadas"

                        Repeater {
                            id: seasonRepeater

                            model: root.screen.seasons

                            Chip {
                                id: seasonChip

                                required property int modelData

                                text: "Temporada " + seasonChip.modelData
                                selected: seasonChip.modelData === root.screen.selectedSeason
                                radius: Theme.radiusMedium
                                fontSize: 13
                                idleColor: Theme.white12
                                hoverColor: Theme.white24
                                Accessible.role: Accessible.Button
                                onActivated: root.screen.selectSeason(seasonChip.modelData)
                                Keys.onUpPressed: FocusNavigation.focusItem(heart)
                            }
                        }
                    }
                }

                Text {
                    objectName: "episodeCount"
                    text: "Episodios (" + root.screen.episodes.count + ")"
                    color: Theme.text
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontTitle
                    font.bold: true
                }

                Text {
                    objectName: "noEpisodes"
                    visible: root.screen.episodes.count === 0
                    text: "No hay episodios disponibles para esta temporada."
                    color: Theme.textHint
                    font.family: Theme.fontFamily
                    font.pixelSize: Theme.fontBody
                }

                Column {
                    objectName: "episodeRows"
                    width: parent.width
                    spacing: Theme.spacingSmall

                    Repeater {
                        model: root.screen.episodes

                        SeriesEpisodeRow {
                            id: episodeRow

                            required property int index

                            width: parent.width
                            onActivated: root.screen.playEpisode(episodeRow.index)
                            // Up from the first row returns to the season it lists.
                            Keys.onUpPressed: event => {
                                if (episodeRow.index === 0)
                                    FocusNavigation.focusItem(root.selectedChip());
                                else
                                    event.accepted = false;
                            }
                        }
                    }
                }
            }
        }
    }
}
