import QtQuick
import Tavuro

// The keyboard focus mark: a light ring just around its parent, shown while
// the parent holds the focus that the keyboard gave it.
Rectangle {
    property Item target: parent
    // Controls know whether their focus came from the keyboard; other items
    // show the ring whenever they have the focus.
    property bool shown: !!target && (target.visualFocus !== undefined ? target.visualFocus : target.activeFocus)

    // The ring's corners. A hidden ring has square ones: drawn in software, a
    // rounded rectangle keeps a picture of its corners for as long as it
    // exists, seen or not, and a list makes rings by the hundred.
    property real cornerRadius: 8

    anchors.fill: target
    anchors.margins: -2
    radius: visible ? cornerRadius : 0
    color: "transparent"
    border.width: 2
    border.color: Theme.focus
    visible: shown
}
