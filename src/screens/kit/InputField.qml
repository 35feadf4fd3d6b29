import QtQuick
import QtQuick.Controls.Basic
import Velmora.Kit

// A one-line text field on a faint white fill with rounded corners, an optional icon at its
// start and a white ring while it has the keyboard focus. Enter or Select asks the platform
// for its on-screen keyboard (where the screen does not take those keys itself).
TextField {
    id: root

    property string iconName
    property bool compact: false
    property bool showFocus: activeFocus
    property bool enterShowsKeyboard: true

    signal keyboardRequested

    color: Theme.text
    placeholderTextColor: Theme.textHint
    selectionColor: Theme.accent
    selectedTextColor: Theme.text
    font.family: Theme.fontFamily
    font.pixelSize: compact ? Theme.fontBody : Theme.fontBodyLarge
    leftPadding: iconName.length > 0 ? (compact ? 38 : 46) : Theme.spacingLarge
    rightPadding: Theme.spacingLarge
    topPadding: compact ? 10 : 14
    bottomPadding: compact ? 10 : 14
    // The placeholder says what the field is for; a caller whose placeholder is an example names
    // it instead.
    Accessible.name: placeholderText

    ActivationKeys.enabled: enterShowsKeyboard
    ActivationKeys.onActivated: {
        // A QInputMethod, which the QML tooling knows only as a QObject.
        Qt.inputMethod.show(); // qmllint disable type
        root.keyboardRequested();
    }

    background: Rectangle {
        radius: Theme.radiusLarge
        color: root.showFocus ? Theme.white10 : Theme.white8
        border.width: root.showFocus ? 2 : 0
        border.color: Theme.focusRing

        Icon {
            anchors.left: parent.left
            anchors.leftMargin: root.compact ? Theme.spacingMedium : Theme.spacingLarge
            anchors.verticalCenter: parent.verticalCenter
            visible: root.iconName.length > 0
            name: root.iconName
            size: root.compact ? 18 : 22
            color: root.showFocus ? Theme.text : Theme.textSecondary
        }
    }
}
