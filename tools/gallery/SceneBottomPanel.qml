import QtQuick
import QtQuick.Layouts
import Velmora.Kit

// The bottom panel, as the player's track menus use it: a heading and a list of choices.
Rectangle {
    id: root

    property string artBase
    property bool ready: panel.opened
    property int settleTime: 1000

    function prepare() {
        panel.open();
    }

    color: "black"

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop {
                position: 0
                color: "#1d2b3a"
            }
            GradientStop {
                position: 1
                color: "#05070a"
            }
        }
    }

    BottomPanel {
        id: panel

        title: "Pistas de Audio / Idiomas"

        MenuEntry {
            Layout.fillWidth: true
            text: "Automático"
            iconName: "auto_awesome"
        }
        MenuEntry {
            Layout.fillWidth: true
            text: "Español (spa)"
            iconName: "audiotrack"
            selected: true
        }
        MenuEntry {
            id: english

            Layout.fillWidth: true
            text: "English (eng)"
            iconName: "audiotrack"
            focus: true
        }
        MenuEntry {
            Layout.fillWidth: true
            text: "Sin audio"
            iconName: "volume_off"
        }
    }
}
