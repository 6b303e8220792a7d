import QtQuick
import QtQuick.Controls
import Tavuro

// One station: picture, name, details, and vote, copy-link and favourite
// buttons; a drag handle when the list can be reordered.
ItemDelegate {
    id: tile

    property var stationRecord
    // Position in a reorderable list; -1 for none.
    property int rowIndex: -1

    signal tapped
    signal toastRequested(string text)
    // The drag handle's drag: started, moved by dy from where it began, ended.
    signal dragStarted(int index)
    signal dragMoved(real dy)
    signal dragEnded
    // Ctrl+Up or Ctrl+Down on a row of a reorderable list: -1 or +1.
    signal moveRequested(int index, int delta)

    readonly property var station: stationRecord
    readonly property var currentStation: App.currentStation.value
    readonly property bool isCurrent: !!currentStation && !!station && currentStation.id === station.id
    readonly property bool showPlayingBadge: isCurrent && App.isPlaying.value
    readonly property var favorite: station ? App.isFavorite(station.id) : null
    readonly property var voted: station ? App.hasVoted(station.id) : null
    readonly property string subtitleText: station ? Format.subtitle(station.tagList, station.country, station.bitrate) : ""

    // The list hands the focus to its current row; a click does not take it.
    focusPolicy: Qt.NoFocus
    Accessible.role: Accessible.ListItem
    Accessible.name: station ? (showPlayingBadge ? qsTr("%1, playing") : isCurrent ? qsTr("%1, current station") : "%1")
                               .arg(station.name + (subtitleText !== "" ? ", " + subtitleText : "")) : ""
    Keys.onReturnPressed: tapped()
    Keys.onEnterPressed: tapped()
    Keys.onRightPressed: focusButton(0, 1)
    Keys.onPressed: (event) => {
        if (tile.rowIndex >= 0 && (event.modifiers & Qt.ControlModifier)
                && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            tile.moveRequested(tile.rowIndex, event.key === Qt.Key_Up ? -1 : 1)
            event.accepted = true
        }
    }

    // Left and Right walk the row's buttons; Up and Down go on to the list.
    // A button that cannot take the focus now (a vote already cast) is
    // passed over in the direction of travel.
    function focusButton(which, direction) {
        for (let i = which; i >= 0 && i < buttons.length; i += direction) {
            if (buttons[i].visible && buttons[i].enabled) {
                buttons[i].forceActiveFocus(Qt.TabFocusReason)
                return
            }
        }
        if (direction < 0)
            tile.forceActiveFocus(Qt.TabFocusReason)
    }
    readonly property var buttons: [voteButton, copyButton, favoriteButton, dragButton]

    implicitHeight: Theme.rowHeight
    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    onClicked: tapped()

    background: RowBackground { row: tile }

    // Drawn in software, a row of a list that scrolls is painted once into a
    // picture of its own, and that picture is moved with the list, rather
    // than every text, icon and picture of every row being painted again for
    // each frame. The picture goes once the list stands still. Through a
    // graphics device the row is drawn directly, which costs less there.
    readonly property bool listMoving: ListView.view ? ListView.view.moving : false
    layer.enabled: listMoving && GraphicsInfo.api === GraphicsInfo.Software
    // Nothing of a row takes the hover while its list scrolls under a still
    // pointer: Qt Quick then passes the rows by when it looks, for each frame,
    // for what the pointer is over now. The hover comes back with the list at rest.
    hoverEnabled: !listMoving

    // A row's picture is asked for once the row is seen with its list at
    // rest, and kept from then on: rows that only fly by in a scroll fetch
    // and decode nothing, and show the radio icon while they pass.
    property var pictureOf
    readonly property bool pictureWanted: !!station && pictureOf === station.id
    function askForPicture() {
        if (!listMoving && station)
            pictureOf = station.id
    }
    onListMovingChanged: askForPicture()
    onStationChanged: askForPicture()
    Component.onCompleted: askForPicture()

    // A row that clips is passed by as a whole when a pointer event looks
    // for its target (each wheel step of a scroll), unless the pointer is
    // over it; nothing of a row is drawn outside it.
    clip: true

    FocusRing {
        target: tile
        anchors.margins: 2
        cornerRadius: 4
        shown: tile.activeFocus && tile.Window.activeFocusItem === tile
    }

    contentItem: Item {
        implicitHeight: 56

        StationPicture {
            id: picture

            anchors.left: parent.left
            width: 56
            height: 56
            objectName: "stationPicture"
            source: tile.pictureWanted ? App.faviconSource(tile.station) : ""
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
                objectName: "stationNameText"
                width: parent.width
                text: tile.station ? tile.station.name : ""
                color: tile.isCurrent ? Theme.primary : Theme.text
                font.pixelSize: 16
                font.weight: tile.isCurrent ? Font.Bold : Font.Normal
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText

                TruncationTip { objectName: "nameTip"; active: !tile.listMoving }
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

                TruncationTip { active: !tile.listMoving }
            }
        }

        Row {
            id: controls

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter

            VoteButton {
                id: voteButton

                objectName: "voteButton"
                focusPolicy: Qt.NoFocus
                Keys.onLeftPressed: tile.focusButton(-1, -1)
                Keys.onRightPressed: tile.focusButton(1, 1)
                anchors.verticalCenter: parent.verticalCenter
                hoverEnabled: !tile.listMoving
                votes: tile.station ? tile.station.votes : 0
                hasVoted: tile.voted ? tile.voted.value : false
                onVoteRequested: {
                    const id = tile.station.id
                    App.vote(id).then(function(accepted) {
                        if (accepted && tile.station && tile.station.id === id)
                            tile.toastRequested(qsTr("Thanks for voting!"))
                    })
                }
            }
            IconButton {
                id: copyButton

                objectName: "copyLinkButton"
                focusPolicy: Qt.NoFocus
                Keys.onLeftPressed: tile.focusButton(0, -1)
                Keys.onRightPressed: tile.focusButton(2, 1)
                anchors.verticalCenter: parent.verticalCenter
                hoverEnabled: !tile.listMoving
                iconName: "content_copy"
                accessibleName: qsTr("Copy link")
                onClicked: {
                    App.copyLink(tile.station)
                    tile.toastRequested(qsTr("Link copied to clipboard!"))
                }
            }
            IconButton {
                id: favoriteButton

                objectName: "favoriteButton"
                focusPolicy: Qt.NoFocus
                Keys.onLeftPressed: tile.focusButton(1, -1)
                Keys.onRightPressed: tile.focusButton(3, 1)
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool isFavorite: tile.favorite ? tile.favorite.value : false
                accessibleName: isFavorite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
                hoverEnabled: !tile.listMoving
                iconName: isFavorite ? "favorite" : "favorite_border"
                iconColor: isFavorite ? Theme.error : Theme.secondaryText
                onClicked: App.favorites.requestToggleFavorite(tile.station.id)
            }
            // The drag handle. From the keyboard, Ctrl+Up and Ctrl+Down move
            // the row instead, here and on the row itself.
            AbstractButton {
                id: dragButton

                objectName: "dragHandle"
                visible: tile.rowIndex >= 0
                width: visible ? 28 : 0
                height: 48
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.Button
                Accessible.name: qsTr("Move")
                Accessible.description: qsTr("Drag, or press Ctrl+Up or Ctrl+Down, to move this station")
                hoverEnabled: !tile.listMoving
                Keys.onLeftPressed: tile.focusButton(2, -1)
                FocusRing { cornerRadius: 4 }
                HoverTip {
                    shown: dragButton.hovered
                    text: qsTr("Move")
                }
                Icon {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    name: "drag_handle"
                }
                DragHandler {
                    target: null
                    xAxis.enabled: false
                    onActiveChanged: active ? tile.dragStarted(tile.rowIndex) : tile.dragEnded()
                    onTranslationChanged: if (active) tile.dragMoved(translation.y)
                }
            }
        }
    }
}
