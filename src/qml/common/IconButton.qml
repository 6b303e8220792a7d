import QtQuick
import QtQuick.Controls
import Tavuro

// A round icon button: a light disc while hovered or pressed, the focus ring
// from the keyboard. Its accessible name says what it does, since it shows
// no text. Built on the plain button, without the style's ripple, as it is
// made many times over in every list row.
AbstractButton {
    id: control

    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.secondaryText
    property string accessibleName

    implicitWidth: 48
    implicitHeight: 48
    padding: 0
    hoverEnabled: true
    focusPolicy: Qt.StrongFocus
    opacity: enabled ? 1 : 0.6
    Accessible.name: accessibleName
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        // Square while hidden, as the focus ring is: no picture of its corners.
        radius: visible ? width / 2 : 0
        color: "white"
        opacity: control.pressed ? 0.12 : control.hovered ? 0.04 : 0
        visible: opacity > 0
    }
    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.iconColor
    }

    FocusRing {
        cornerRadius: width / 2
    }
    // The button shows no text: its name comes up when the pointer rests on it.
    HoverTip {
        shown: control.hovered && control.accessibleName !== ""
        text: control.accessibleName
    }
}
