import QtQuick
import QtQuick.Controls
import Tavuro

// A volume slider: a 4 px track, primary up to the value and raised grey
// after it, and a round 12 px thumb in primary.
Slider {
    id: slider

    from: 0
    to: 1
    stepSize: 0.05
    focusPolicy: Qt.StrongFocus
    Accessible.name: qsTr("Volume")

    background: Item {
        x: slider.leftPadding
        y: slider.topPadding
        width: slider.availableWidth
        height: slider.availableHeight

        Rectangle {
            readonly property bool horizontal: slider.orientation === Qt.Horizontal
            anchors.centerIn: parent
            width: horizontal ? parent.width : 4
            height: horizontal ? 4 : parent.height
            radius: 2
            color: Theme.raised

            Rectangle {
                readonly property bool horizontal: slider.orientation === Qt.Horizontal
                width: horizontal ? slider.visualPosition * parent.width : parent.width
                height: horizontal ? parent.height : (1 - slider.visualPosition) * parent.height
                y: horizontal ? 0 : slider.visualPosition * parent.height
                radius: 2
                color: Theme.primary
            }
        }
    }

    handle: Rectangle {
        x: slider.orientation === Qt.Horizontal
           ? slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
           : slider.leftPadding + (slider.availableWidth - width) / 2
        y: slider.orientation === Qt.Horizontal
           ? slider.topPadding + (slider.availableHeight - height) / 2
           : slider.topPadding + slider.visualPosition * (slider.availableHeight - height)
        width: 12
        height: 12
        radius: 6
        color: Theme.primary

        // The touch overlay: primary at 20 % around the thumb while held.
        Rectangle {
            anchors.centerIn: parent
            width: 32
            height: 32
            radius: 16
            color: Theme.alpha(Theme.primary, 0.2)
            visible: slider.pressed
        }

        FocusRing {
            target: parent
            anchors.margins: -4
            cornerRadius: width / 2
            shown: slider.visualFocus
        }
    }
}
