import QtQuick
import Tavuro

// "by Tavuro", a link to the maker's web site.
Rectangle {
    implicitHeight: line.implicitHeight + 8
    color: Theme.background

    Row {
        id: line

        anchors.centerIn: parent

        Text {
            text: "by "
            color: Theme.alpha(Theme.secondaryText, 0.5)
            font.pixelSize: 10
        }
        Text {
            text: "Tavuro"
            color: Theme.primary
            font.pixelSize: 10
            font.weight: Font.Medium
        }
    }

    TapHandler {
        onTapped: App.openWebsite()
    }
}
