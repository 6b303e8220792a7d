import QtQuick
import Tavuro

// The title bar of the Favorites and Settings tabs.
Rectangle {
    property string title

    implicitHeight: label.implicitHeight + 48 + 16
    color: Theme.surface

    Text {
        id: label

        x: 16
        y: 48
        width: parent.width - 32
        text: parent.title
        textFormat: Text.PlainText
        color: Theme.text
        font.pixelSize: 24
        font.weight: Font.Bold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.raised
    }
}
