import QtQuick
import QtQuick.Controls
import Tavuro

// The stations played last, the latest first, in one row of pictures with
// their names; a click or Enter plays one again. Left and Right walk the row.
Column {
    id: strip

    readonly property alias list: stations

    spacing: 4

    Text {
        anchors.left: parent.left
        anchors.leftMargin: 16
        text: qsTr("Recently played stations")
        textFormat: Text.PlainText
        color: Theme.secondaryText
        font.pixelSize: 14
        font.weight: Font.Medium
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    ListView {
        id: stations

        objectName: "recentStationsList"
        width: strip.width
        height: 104
        orientation: ListView.Horizontal
        leftMargin: 12
        rightMargin: 12
        spacing: 4
        clip: true
        model: App.recentStations
        activeFocusOnTab: true
        keyNavigationEnabled: true
        boundsBehavior: Flickable.StopAtBounds
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Recently played stations")
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Home || event.key === Qt.Key_End) {
                stations.currentIndex = event.key === Qt.Key_Home ? 0 : stations.count - 1
                event.accepted = true
            }
        }

        delegate: ItemDelegate {
            id: card

            required property int index
            required property var station
            required property string name

            readonly property bool isCurrent: !!App.currentStation.value && App.currentStation.value.id === station.id

            width: 88
            height: 104
            padding: 4
            focusPolicy: Qt.NoFocus
            hoverEnabled: true
            Accessible.role: Accessible.ListItem
            Accessible.name: isCurrent ? qsTr("%1, current station").arg(name) : name
            Accessible.description: qsTr("Press Enter to play it")
            onClicked: App.player.requestPlay(station)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()

            background: RowBackground { row: card }

            FocusRing {
                target: card
                anchors.margins: 2
                shown: card.activeFocus && card.Window.activeFocusItem === card
            }

            contentItem: Column {
                spacing: 6

                StationPicture {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: 56
                    height: 56
                    source: App.faviconSource(card.station)
                    showBadge: card.isCurrent && App.isPlaying.value
                }
                Text {
                    width: parent.width
                    text: card.name
                    color: card.isCurrent ? Theme.primary : Theme.text
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    elide: Text.ElideRight
                    maximumLineCount: 2
                    textFormat: Text.PlainText

                    TruncationTip {}
                }
            }
        }
    }
}
