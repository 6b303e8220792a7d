import QtQuick
import Tavuro

// A tab whose screen comes later: its title and a line about it.
Rectangle {
    id: placeholder

    property string title
    property string note

    color: Theme.background

    Column {
        anchors.centerIn: parent
        spacing: 8

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.title
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.Bold
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: placeholder.note
            color: Theme.secondaryText
            font.pixelSize: 14
        }
    }
}
