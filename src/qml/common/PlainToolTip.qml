import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// The app's one tooltip: the style's own, with its words always read as plain
// text. The style's tip reads a text that looks like markup as markup, and a
// tip here may show a name from the catalogue, a stream or the user's files:
// a station called "<img src=…>" would have that address fetched.
// Put it on a control through HoverTip, which makes it only when wanted.
ToolTip {
    id: tip

    delay: Theme.toolTipDelay

    contentItem: Text {
        text: tip.text
        font: tip.font
        wrapMode: Text.Wrap
        color: tip.Material.foreground
        textFormat: Text.PlainText
    }
}
