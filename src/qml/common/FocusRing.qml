import QtQuick
import Tavuro

// The keyboard focus mark: a light ring just around its parent, shown while
// the parent holds the focus that the keyboard gave it.
Rectangle {
    property Item target: parent
    // Controls know whether their focus came from the keyboard; other items
    // show the ring whenever they have the focus.
    property bool shown: !!target && (target.visualFocus !== undefined ? target.visualFocus : target.activeFocus)

    anchors.fill: target
    anchors.margins: -2
    radius: 8
    color: "transparent"
    border.width: 2
    border.color: Theme.focus
    visible: shown
}
