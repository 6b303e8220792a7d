import QtQuick
import QtQuick.Controls
import Tavuro

// Put inside a Text that may be cut short: while the pointer rests on the
// text and it is cut, a tooltip shows it whole.
Item {
    id: tip

    readonly property Text label: parent as Text
    readonly property bool shown: hover.hovered && !!label && label.truncated

    anchors.fill: parent

    HoverHandler { id: hover }

    ToolTip.visible: shown
    ToolTip.text: label ? label.text : ""
    ToolTip.delay: Theme.toolTipDelay
}
