import QtQuick
import Tavuro

// Stations, Favorites and Settings.
Rectangle {
    id: bar

    property int currentIndex: 0
    signal selected(int index)

    readonly property var destinations: [
        { label: "Stations", icon: "radio", selectedIcon: "radio" },
        { label: "Favorites", icon: "favorite_border", selectedIcon: "favorite" },
        { label: "Settings", icon: "settings", selectedIcon: "settings" }
    ]

    implicitHeight: 80
    color: Theme.surface

    Row {
        anchors.fill: parent

        Repeater {
            model: bar.destinations

            Item {
                id: destination

                required property var modelData
                required property int index
                readonly property bool isSelected: bar.currentIndex === index

                width: bar.width / bar.destinations.length
                height: bar.height

                Rectangle {
                    id: indicator

                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    width: 64
                    height: 32
                    radius: 16
                    color: destination.isSelected ? Theme.alpha(Theme.primary, 0.2) : "transparent"

                    Icon {
                        anchors.centerIn: parent
                        name: destination.isSelected ? destination.modelData.selectedIcon : destination.modelData.icon
                        color: destination.isSelected ? Theme.primary : Theme.secondaryText
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: indicator.bottom
                    anchors.topMargin: 4
                    text: destination.modelData.label
                    font.pixelSize: 12
                    color: destination.isSelected ? Theme.primary : Theme.secondaryText
                }
                TapHandler {
                    onTapped: bar.selected(destination.index)
                }
            }
        }
    }
}
