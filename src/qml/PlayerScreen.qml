import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavuro

// The full-window player: artwork, what is playing, the controls and the
// volume, with vote, copy-link and favourite in the top bar.
Page {
    id: screen

    signal back
    signal toastRequested(string text)
    signal openHistory

    readonly property var playerState: App.player.state
    readonly property var station: playerState.station
    readonly property var metadata: playerState.hasMetadata ? playerState.metadata : null
    readonly property var favorite: App.isFavorite(station.id)
    readonly property var voted: App.hasVoted(station.id)
    readonly property bool isFavorite: favorite ? favorite.value : false
    readonly property bool hasVoted: voted ? voted.value : false
    // A station the listener added: no vote and no favourite, and its link
    // is its stream address.
    readonly property bool own: station.own === true
    readonly property string playback: playerState.playbackState
    // The screen is kept between openings; a vote that comes back after it
    // was closed shows nothing.
    readonly property bool shown: StackView.status === StackView.Active

    // "Now Playing" without a record or a title; an empty title stays empty.
    readonly property string titleText: metadata !== null && metadata.hasTitle ? metadata.title : "Now Playing"
    readonly property string artistText: metadata !== null ? metadata.artist : ""

    StackView.onActivated: closeButton.forceActiveFocus()

    // "Stops in 12:34" while the sleep timer runs.
    readonly property string sleepText: {
        const left = App.sleepTimer.remainingSeconds
        const minutes = Math.floor(left / 60)
        const seconds = left % 60
        return "Stops in " + minutes + ":" + (seconds < 10 ? "0" : "") + seconds
    }

    objectName: "playerScreen"
    Accessible.name: "Player"
    background: Rectangle { color: Theme.background }

    header: Item {
        implicitHeight: 56

        IconButton {
            id: closeButton

            objectName: "closeButton"
            x: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "keyboard_arrow_down"
            iconColor: Theme.text
            iconSize: 28
            accessibleName: "Close player"
            onClicked: screen.back()
        }

        Row {
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter

            IconButton {
                id: sleepButton

                objectName: "sleepButton"
                iconName: "timer"
                iconColor: App.sleepTimer.active ? Theme.primary : Theme.text
                accessibleName: App.sleepTimer.active ? "Sleep timer, " + screen.sleepText : "Sleep timer"
                onClicked: sleepMenu.open()

                Menu {
                    id: sleepMenu

                    objectName: "sleepMenu"
                    y: sleepButton.height
                    // The timer's own list, the one the tray offers too,
                    // ahead of Cancel.
                    Instantiator {
                        model: App.sleepTimer.choices
                        delegate: SleepChoice {
                            required property int modelData
                            minutes: modelData
                        }
                        onObjectAdded: (index, object) => sleepMenu.insertItem(index, object)
                        onObjectRemoved: (index, object) => sleepMenu.removeItem(object)
                    }
                    MenuItem {
                        objectName: "sleepCancel"
                        text: "Cancel timer"
                        enabled: App.sleepTimer.active
                        onTriggered: App.sleepTimer.cancel()
                    }
                }
            }
            IconButton {
                objectName: "historyButton"
                iconName: "history"
                iconColor: Theme.text
                accessibleName: "Song history"
                onClicked: screen.openHistory()
            }
            IconButton {
                objectName: "voteButton"
                visible: !screen.own
                enabled: !screen.hasVoted
                iconName: screen.hasVoted ? "thumb_up" : "thumb_up_off_alt"
                iconColor: screen.hasVoted ? Theme.primary : Theme.text
                accessibleName: screen.hasVoted ? "Voted" : "Vote"
                onClicked: {
                    const id = screen.station.id
                    App.vote(id).then(function(accepted) {
                        if (accepted && screen.shown)
                            screen.toastRequested("Thanks for voting!")
                    })
                }
            }
            IconButton {
                objectName: "copyLinkButton"
                iconName: "content_copy"
                iconColor: Theme.text
                accessibleName: screen.own ? "Copy stream address" : "Copy link"
                onClicked: {
                    App.copyLink(screen.station)
                    screen.toastRequested(screen.own ? "Stream address copied" : "Link copied to clipboard!")
                }
            }
            IconButton {
                objectName: "favoriteButton"
                visible: !screen.own
                iconName: screen.isFavorite ? "favorite" : "favorite_border"
                iconColor: screen.isFavorite ? Theme.error : Theme.text
                accessibleName: screen.isFavorite ? "Remove from favorites" : "Add to favorites"
                onClicked: App.favorites.toggle(screen.station.id)
            }
        }
    }

    Column {
        id: body

        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 0

        Item {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 280
            height: 280

            // A soft shadow below the picture: two rounded layers, the outer
            // one wider and fainter. Drawn only where the picture does not
            // cover it, as a border, so the frame blends no large areas.
            Repeater {
                model: 2
                Rectangle {
                    required property int index
                    anchors.centerIn: parent
                    anchors.verticalCenterOffset: 8
                    width: 280 + (index + 1) * 10
                    height: width
                    radius: 20 + (index + 1) * 5
                    color: "transparent"
                    border.width: 8 + index * 5
                    border.color: Qt.rgba(0, 0, 0, 0.22 - index * 0.1)
                }
            }

            ArtworkPicture {
                objectName: "artwork"
                anchors.fill: parent
                radius: 20
                iconSize: 100
                fadeDuration: 200
                logDecodeErrors: true
                station: screen.station
                artwork: screen.metadata !== null ? screen.metadata.artwork : ""
                Accessible.role: Accessible.Graphic
                Accessible.name: "Artwork"
            }
        }

        Item { width: 1; height: 32 }

        Text {
            objectName: "titleText"
            width: parent.width
            text: screen.titleText
            color: Theme.text
            font.pixelSize: 22
            font.weight: Font.Bold
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            maximumLineCount: 2
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
        Item { width: 1; height: 8; visible: artist.visible }
        Text {
            id: artist

            objectName: "artistText"
            visible: screen.artistText !== ""
            width: parent.width
            text: screen.artistText
            color: Theme.secondaryText
            font.pixelSize: 16
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }
        Item { width: 1; height: 8 }
        Text {
            objectName: "stationName"
            width: parent.width
            text: screen.station.name
            color: Theme.primary
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            elide: Text.ElideRight
            maximumLineCount: 1
            textFormat: Text.PlainText
        }

        Item { width: 1; height: 8 }
        Text {
            objectName: "sleepText"
            width: parent.width
            // The line keeps its room, so nothing moves when the timer starts.
            opacity: App.sleepTimer.active ? 1 : 0
            text: App.sleepTimer.active ? screen.sleepText : ""
            color: Theme.secondaryText
            font.pixelSize: 13
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }

        Item { width: 1; height: 24 }

        Row {
            anchors.horizontalCenter: parent.horizontalCenter
            spacing: 24

            IconButton {
                objectName: "stopButton"
                anchors.verticalCenter: parent.verticalCenter
                iconName: "stop"
                iconSize: 40
                iconColor: Theme.text
                implicitWidth: 56
                implicitHeight: 56
                accessibleName: "Stop"
                onClicked: App.player.stopPlayback()
            }

            AbstractButton {
                id: playPause

                objectName: "playPauseButton"
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool loading: screen.playback === "loading"
                width: 72
                height: 72
                // Inert while the stream loads, but still in the focus chain:
                // a keyboard user who reached it keeps it while the buffer
                // fills, and a screen reader hears "Loading".
                focusPolicy: Qt.StrongFocus
                Accessible.role: Accessible.Button
                Accessible.name: loading ? "Loading" : screen.playback === "playing" ? "Pause" : "Play"
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: if (!loading) App.player.togglePlayback()
                background: Rectangle {
                    radius: 36
                    color: playPause.pressed ? Qt.darker(Theme.primary, 1.2) : Theme.primary
                }
                contentItem: Item {
                    Spinner {
                        visible: playPause.loading
                        anchors.centerIn: parent
                        size: 32
                        color: "white"
                    }
                    Icon {
                        visible: !playPause.loading
                        anchors.centerIn: parent
                        name: screen.playback === "playing" ? "pause" : "play_arrow"
                        size: 40
                        color: "white"
                    }
                }

                FocusRing { radius: 38 }
            }

            IconButton {
                objectName: "muteButton"
                anchors.verticalCenter: parent.verticalCenter
                readonly property bool silent: screen.playerState.volume === 0
                iconName: silent ? "volume_off" : "volume_up"
                iconSize: 40
                iconColor: Theme.text
                implicitWidth: 56
                implicitHeight: 56
                accessibleName: silent ? "Unmute" : "Mute"
                // Not the mute toggle: back to 0.7, not to the volume before.
                onClicked: App.player.changeVolume(silent ? 0.7 : 0)
            }
        }

        Item { width: 1; height: 24 }

        VolumeSlider {
            width: parent.width
        }
    }

    component SleepChoice: MenuItem {
        property int minutes
        objectName: "sleep" + minutes
        text: minutes + " minutes"
        onTriggered: App.sleepTimer.start(minutes)
    }
}
