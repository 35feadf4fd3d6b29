import QtQuick
import Velmora.Kit

// The palette, the type scale, the icons and the controls in their states.
Rectangle {
    id: root

    property bool ready: true

    color: Theme.background

    component Caption: Text {
        textFormat: Text.PlainText
        color: Theme.textHint
        font.family: Theme.fontFamily
        font.pixelSize: 11
    }

    component Heading: Text {
        textFormat: Text.PlainText
        color: Theme.text
        font.family: Theme.fontFamily
        font.pixelSize: 13
        font.bold: true
        font.letterSpacing: 1
    }

    component Swatch: Column {
        property color swatch
        property string label
        property string hex

        spacing: 4

        Rectangle {
            width: 112
            height: 56
            radius: 10
            color: parent.swatch
            border.width: 1
            border.color: Theme.white12
        }

        Text {
            text: parent.label
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: 12
            font.weight: Font.Medium
        }

        Caption {
            text: parent.hex
        }
    }

    Column {
        x: 40
        y: 28
        spacing: 18

        Text {
            text: "Velmora · kit de interfaz"
            textFormat: Text.PlainText
            color: Theme.text
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontDisplay
            font.bold: true
        }

        Heading {
            text: "COLORES"
        }

        Row {
            spacing: 14

            Swatch {
                swatch: Theme.accent
                label: "Acento"
                hex: "#E50914"
            }
            Swatch {
                swatch: Theme.background
                label: "Fondo"
                hex: "#0F0F0F"
            }
            Swatch {
                swatch: Theme.rail
                label: "Barra lateral"
                hex: "#141414"
            }
            Swatch {
                swatch: Theme.dialog
                label: "Diálogos"
                hex: "#181818"
            }
            Swatch {
                swatch: Theme.announcement
                label: "Anuncio"
                hex: "#D50000"
            }
            Swatch {
                swatch: Theme.failure
                label: "Error de acceso"
                hex: "#C62828"
            }
            Swatch {
                swatch: Theme.notice
                label: "Mensaje"
                hex: "#323232"
            }
            Swatch {
                swatch: Theme.amber
                label: "Estrella"
                hex: "#FFC107"
            }
        }

        Row {
            spacing: 60

            Column {
                spacing: 8

                Heading {
                    text: "TIPOGRAFÍA · ROBOTO"
                }

                Repeater {
                    model: [
                        {
                            size: 28,
                            weight: Font.Bold,
                            label: "Buscador Global"
                        },
                        {
                            size: 22,
                            weight: Font.Bold,
                            label: "Mis Favoritos"
                        },
                        {
                            size: 18,
                            weight: Font.Bold,
                            label: "Temporadas · Episodios (8)"
                        },
                        {
                            size: 16,
                            weight: Font.Normal,
                            label: "Escribe para comenzar a buscar en todo el catálogo."
                        },
                        {
                            size: 14,
                            weight: Font.Medium,
                            label: "¿Estás seguro de que deseas salir de la aplicación?"
                        },
                        {
                            size: 12,
                            weight: Font.Normal,
                            label: "Dispositivos: 1 (Este dispositivo)"
                        },
                        {
                            size: 10,
                            weight: Font.DemiBold,
                            label: "Título de una tarjeta · 10 semi-negrita"
                        }
                    ]

                    Text {
                        required property var modelData

                        text: modelData.label
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.family: Theme.fontFamily
                        font.pixelSize: modelData.size
                        font.weight: modelData.weight
                    }
                }
            }

            Column {
                spacing: 8

                Heading {
                    text: "ICONOS"
                }

                Grid {
                    columns: 8
                    columnSpacing: 14
                    rowSpacing: 6

                    Repeater {
                        model: ["home", "search", "live_tv", "movie", "video_library", "favorite_border", "people_outline", "settings",
                            "logout", "star", "campaign", "broken_image", "lock", "lock_open", "play_circle", "gavel"]

                        Column {
                            required property string modelData

                            spacing: 2

                            Icon {
                                anchors.horizontalCenter: parent.horizontalCenter
                                name: parent.modelData
                                size: 28
                                color: parent.modelData === "star" ? Theme.amber : Theme.text
                            }

                            Caption {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: parent.modelData
                                font.pixelSize: 9
                            }
                        }
                    }
                }
            }
        }

        Heading {
            text: "CONTROLES · REPOSO Y FOCO"
        }

        Row {
            spacing: 10

            Chip {
                text: "Todas"
                selected: true
            }
            Chip {
                text: "Acción"
            }
            Chip {
                text: "Comedia"
                showFocus: true
            }
            Chip {
                text: "Adultos"
                locked: true
            }
            Chip {
                text: "Eventos"
                selected: true
                showFocus: true
            }

            Item {
                width: 20
                height: 1
            }

            DialogActionButton {
                text: "Cancelar"
            }
            DialogActionButton {
                text: "Salir"
                primary: true
            }
            DialogActionButton {
                text: "Cancelar"
                showFocus: true
            }
            DialogActionButton {
                text: "Salir"
                primary: true
                showFocus: true
            }
        }

        Row {
            spacing: 12

            FilledButton {
                text: "INICIAR SESIÓN"
                width: 200
            }
            FilledButton {
                text: "INICIAR SESIÓN"
                width: 200
                showFocus: true
            }
            FilledButton {
                text: "INICIAR SESIÓN"
                width: 200
                busy: true
            }
            FilledButton {
                text: "Administrar Perfiles"
                iconName: "edit"
                outlined: true
            }
            FilledButton {
                text: "Crear PIN"
                iconName: "lock"
                showFocus: true
            }
        }

        Row {
            spacing: 12

            InputField {
                width: 260
                placeholderText: "Usuario"
                iconName: "person"
            }
            InputField {
                width: 260
                text: "cliente_demo"
                iconName: "person"
                showFocus: true
            }
            IconButton {
                iconName: "lock"
            }
            IconButton {
                iconName: "favorite"
                iconColor: Theme.accent
            }
            IconButton {
                iconName: "volume_up"
                showFocus: true
            }
            MenuEntry {
                width: 210
                text: "Mi Cuenta"
                iconName: "person"
                selected: true
            }
            MenuEntry {
                width: 210
                text: "Control Parental"
                iconName: "lock_outline"
                showFocus: true
            }
            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 32
            }
        }
    }
}
