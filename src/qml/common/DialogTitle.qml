import QtQuick
import Tavuro

// The title of a dialog: white, 20 px, bold, wrapped.
Text {
    color: Theme.text
    font.pixelSize: 20
    font.weight: Font.Bold
    wrapMode: Text.Wrap
    textFormat: Text.PlainText
    Accessible.role: Accessible.Heading
    Accessible.name: text
}
