import QtQuick
import Tavuro

// Shows a PlainToolTip over the item this is put inside while `shown` holds.
// The tip is made the first time it is wanted and kept from then on, so that
// it fades out as the style's does: a list row carries several of these, and
// a tip made with each would make every row several times dearer to create.
Loader {
    id: hoverTip

    property string text
    property bool shown: false
    property bool shownOnce: false

    active: shown || shownOnce
    onShownChanged: if (shown) shownOnce = true
    sourceComponent: PlainToolTip {
        objectName: "toolTip"
        parent: hoverTip.parent
        text: hoverTip.text
        visible: hoverTip.shown
    }
}
