import QtQuick
import Tavuro

// Put inside a Text that may be cut short: while the pointer rests on the
// text and it is cut, a tooltip shows it whole. A text shown whole has no
// tip at all, so that the pointer's events pass it by.
Item {
    id: tip

    readonly property Text label: parent as Text
    readonly property bool shown: hover.hovered && visible
    // Off, the tip is not there for the pointer at all (a row while its list scrolls).
    property bool active: true

    anchors.fill: parent
    visible: active && !!label && label.truncated

    HoverHandler { id: hover }

    HoverTip {
        shown: tip.shown
        text: tip.label ? tip.label.text : ""
    }
}
