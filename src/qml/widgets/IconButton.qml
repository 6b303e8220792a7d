import QtQuick
import QtQuick.Controls
import Tavuro

// A round icon button with the theme's touch feedback.
ToolButton {
    id: control

    property string iconName
    property real iconSize: 24
    property color iconColor: Theme.secondaryText

    implicitWidth: 48
    implicitHeight: 48
    padding: 0
    contentItem: Icon {
        name: control.iconName
        size: control.iconSize
        color: control.iconColor
    }
}
