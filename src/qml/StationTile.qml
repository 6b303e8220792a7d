import QtQuick
import QtQuick.Controls
import Tavuro

// One station: picture, name, details, and vote, copy-link and favourite
// buttons; a drag handle when the list can be reordered.
ItemDelegate {
    id: tile

    property var stationRecord
    // Position in a reorderable list; -1 for none.
    property int index: -1

    signal tapped
    signal toastRequested(string text)
    signal dragStarted(int index)

    readonly property var station: stationRecord
    readonly property var currentStation: App.currentStation.value
    readonly property bool isCurrent: !!currentStation && !!station && currentStation.id === station.id
    readonly property bool showPlayingBadge: isCurrent && App.isPlaying.value
    readonly property var favorite: station ? App.isFavorite(station.id) : null
    readonly property var voted: station ? App.hasVoted(station.id) : null
    readonly property string subtitleText: station ? Format.subtitle(station.tagList, station.country, station.bitrate) : ""

    implicitHeight: 72
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    onClicked: tapped()

    contentItem: Item {
        implicitHeight: 56

        StationPicture {
            id: picture

            width: 56
            height: 56
            source: tile.station ? App.faviconSource(tile.station) : ""
            showBadge: tile.showPlayingBadge
        }

        Column {
            anchors.left: picture.right
            anchors.leftMargin: 16
            anchors.right: controls.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: tile.station ? tile.station.name : ""
                color: tile.isCurrent ? Theme.primary : Theme.text
                font.pixelSize: 16
                font.weight: tile.isCurrent ? Font.Bold : Font.Normal
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                visible: tile.subtitleText !== ""
                width: parent.width
                text: tile.subtitleText
                color: Theme.secondaryText
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }

        Row {
            id: controls

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            VoteButton {
                anchors.verticalCenter: parent.verticalCenter
                votes: tile.station ? tile.station.votes : 0
                hasVoted: tile.voted ? tile.voted.value : false
                onVoteRequested: {
                    const id = tile.station.id
                    App.vote(id).then(function(accepted) {
                        if (accepted && tile.station && tile.station.id === id)
                            tile.toastRequested("Thanks for voting!")
                    })
                }
            }
            IconButton {
                objectName: "copyLinkButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "content_copy"
                onClicked: {
                    App.copyLink(tile.station)
                    tile.toastRequested("Link copied to clipboard!")
                }
            }
            IconButton {
                objectName: "favoriteButton"
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool isFavorite: tile.favorite ? tile.favorite.value : false
                iconName: isFavorite ? "favorite" : "favorite_border"
                iconColor: isFavorite ? Theme.error : Theme.secondaryText
                onClicked: App.favorites.toggle(tile.station.id)
            }
            Item {
                visible: tile.index >= 0
                width: visible ? 28 : 0
                height: 48
                Icon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "drag_handle"
                }
                DragHandler {
                    target: null
                    onActiveChanged: if (active) tile.dragStarted(tile.index)
                }
            }
        }
    }
}
