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

    // The chip row carries 4 px above and below for the focus ring, taken
    // from the gaps around it, so the chips sit where they always did.
    implicitHeight: column.implicitHeight + 48 + 4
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
        spacing: 4

        Item {
            width: parent.width
            height: 48

            Text {
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Radio Stations")
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: 24
                font.weight: Font.Bold
            }
            IconButton {
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                anchors.rightMargin: -12
                objectName: "searchButton"
                iconName: "search"
                iconColor: Theme.text
                accessibleName: qsTr("Search stations")
                onClicked: header.searchRequested()
            }
        }

        // The chips scroll sideways when they do not fit: by dragging, by
        // either wheel, and by moving the keyboard focus along them.
        Flickable {
            id: chipRow

            objectName: "chipRow"
            // 4 px wider on each side than the column, for the focus ring.
            x: -4
            width: parent.width + 8
            height: chips.height + 8
            contentWidth: chips.width + 8
            contentHeight: height
            flickableDirection: Flickable.HorizontalFlick
            boundsBehavior: Flickable.StopAtBounds
            clip: true

            function scrollBy(dx) {
                const most = Math.max(0, contentWidth - width)
                contentX = Math.max(0, Math.min(most, contentX + dx))
            }

            // Brings a chip wholly into sight.
            function reveal(item) {
                const left = chips.x + item.x - 4
                const right = chips.x + item.x + item.width + 4
                if (left < contentX)
                    scrollBy(left - contentX)
                else if (right > contentX + width)
                    scrollBy(right - contentX - width)
            }

            WheelHandler {
                acceptedDevices: PointerDevice.Mouse | PointerDevice.TouchPad
                onWheel: (event) => {
                    const delta = Math.abs(event.angleDelta.x) > Math.abs(event.angleDelta.y)
                                ? event.angleDelta.x : event.angleDelta.y
                    chipRow.scrollBy(-delta / 120 * 48)
                }
            }

            Row {
                id: chips

                x: 4
                y: 4
                spacing: 8

                FilterChip {
                    id: genreChip
                    objectName: "genreChip"
                    onActiveFocusChanged: if (activeFocus) chipRow.reveal(genreChip)
                    active: header.selectedGenre !== ""
                    label: active ? header.selectedGenre : qsTr("Genre")
                    chooseText: qsTr("Choose a genre")
                    items: header.genres
                    onCleared: header.genreChosen("")
                    onChosen: (name) => header.genreChosen(name)
                }
                FilterChip {
                    id: countryChip
                    objectName: "countryChip"
                    onActiveFocusChanged: if (activeFocus) chipRow.reveal(countryChip)
                    active: header.selectedCountry !== ""
                    label: active ? header.selectedCountry : qsTr("Country")
                    chooseText: qsTr("Choose a country")
                    items: header.countries
                    onCleared: header.countryChosen("")
                    onChosen: (name) => header.countryChosen(name)
                }
                SortChip {
                    id: sortChip
                    objectName: "sortChip"
                    onActiveFocusChanged: if (activeFocus) chipRow.reveal(sortChip)
                    sortBy: header.sortBy
                    onChosen: (key) => header.sortChosen(key)
                }
                Chip {
                    id: clearAll
                    objectName: "clearAllChip"
                    onActiveFocusChanged: if (activeFocus) chipRow.reveal(clearAll)
                    visible: header.selectedGenre !== "" || header.selectedCountry !== ""
                    label: qsTr("Clear All")
                    onClicked: header.clearAllRequested()
                }
            }
        }
    }
}
