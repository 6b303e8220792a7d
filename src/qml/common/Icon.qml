import QtQuick
import Tavuro

// A Material icon by name.
Text {
    property string name
    property real size: 24

    text: name
    color: Theme.secondaryText
    font.family: Theme.iconFont
    font.pixelSize: size
    textFormat: Text.PlainText
    horizontalAlignment: Text.AlignHCenter
    verticalAlignment: Text.AlignVCenter
    width: size
    height: size
}
