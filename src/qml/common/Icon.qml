import QtQuick
import Tavuro

// A Material icon by name. Icons that point the way the text runs (back, the
// chevron of a row that opens a page) point the other way in a right-to-left
// layout.
Text {
    property string name
    property real size: 24

    readonly property string glyph: !LayoutMirroring.enabled ? name
                                    : name === "arrow_back" ? "arrow_forward"
                                    : name === "chevron_right" ? "chevron_left" : name

    text: glyph
    color: Theme.secondaryText
    font.family: Theme.iconFont
    font.pixelSize: size
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
}
