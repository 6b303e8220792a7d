import QtQuick
import QtQuick.Controls
import Tavuro

// Title, search, and the genre, country and sort chips.
Rectangle {
    id: header

    property string selectedGenre
    property string selectedCountry
    property string sortBy
    property var genres: []
    property var countries: []

    signal searchRequested
    signal genreChosen(string name)
    signal countryChosen(string name)
    signal sortChosen(string key)
    signal clearAllRequested

    implicitHeight: column.implicitHeight + 48 + 8
    color: Theme.surface

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.raised
    }

    Column {
        id: column

        x: 16
        y: 48
        width: parent.width - 32
        spacing: 8

        Item {
            width: parent.width
            height: 48

            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Radio Stations"
                color: Theme.text
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            IconButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.rightMargin: -12
                iconName: "search"
                iconColor: Theme.text
                onClicked: header.searchRequested()
            }
        }

        Flickable {
            width: parent.width
            height: chips.height
            contentWidth: chips.width
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            Row {
                id: chips

                spacing: 8

                FilterChip {
                    active: header.selectedGenre !== ""
                    label: active ? header.selectedGenre : "Genre"
                    items: header.genres
                    onCleared: header.genreChosen("")
                    onChosen: (name) => header.genreChosen(name)
                }
                FilterChip {
                    active: header.selectedCountry !== ""
                    label: active ? header.selectedCountry : "Country"
                    items: header.countries
                    onCleared: header.countryChosen("")
                    onChosen: (name) => header.countryChosen(name)
                }
                SortChip {
                    sortBy: header.sortBy
                    onChosen: (key) => header.sortChosen(key)
                }
                Chip {
                    visible: header.selectedGenre !== "" || header.selectedCountry !== ""
                    label: "Clear All"
                    onClicked: header.clearAllRequested()
                }
            }
        }
    }
}
