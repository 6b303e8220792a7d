import QtQuick
import QtQuick.Controls
import Tavuro

// A round icon button with the theme's touch feedback. Its accessible name
// says what it does, since it shows no text.
ToolButton {
    id: control

    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.secondaryText
    property string accessibleName

    implicitWidth: 48
    implicitHeight: 48
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.name: accessibleName
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.iconColor
    }

    FocusRing {
        radius: width / 2
    }
}
