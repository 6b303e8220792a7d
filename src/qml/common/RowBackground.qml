import QtQuick
import QtQuick.Controls

// A list row's light layer while hovered or pressed, in place of the style's
// animated ripple. Rows pass under a still mouse pointer while the list
// scrolls: the hover shows only once the list stands still, so that the rows
// passing by neither start animations nor ask for frames.
Rectangle {
    // The row this is the background of (a button: it has down and hovered).
    // Typed Item, since a row defined in QML does not always pass as the
    // style's AbstractButton while it is being made.
    required property Item row
    readonly property bool listMoving: row && row.ListView.view ? row.ListView.view.moving : false

    color: "white"
    opacity: !row ? 0 : row.down ? 0.10 : row.hovered && !listMoving ? 0.04 : 0
    // At rest it is not there at all, so the pointer's events pass it by.
    visible: opacity > 0
}
