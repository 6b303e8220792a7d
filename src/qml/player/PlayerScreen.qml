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

    // Shown as a pane beside the list, not as a page of the stack: there
    // is nothing to close.
    property bool inPane: false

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
    readonly property bool shown: inPane || StackView.status === StackView.Active

    // "Now Playing" without a record or a title; an empty title stays empty.
    readonly property string titleText: metadata !== null && metadata.hasTitle ? metadata.title : qsTr("Now Playing")
    readonly property string artistText: metadata !== null ? metadata.artist : ""

    StackView.onActivated: takeFocus()
    function takeFocus() {
        if (inPane)
            controls.takeFocus()
        else
            closeButton.forceActiveFocus()
    }

    // "Stops in 12:34" while the sleep timer runs.
    readonly property string sleepText: {
        const left = App.sleepTimer.remainingSeconds
        const minutes = Math.floor(left / 60)
        const seconds = left % 60
        return qsTr("Stops in %1").arg(minutes + ":" + (seconds < 10 ? "0" : "") + seconds)
    }

    function pageState() { return { kind: "player" } }

    objectName: "playerScreen"
    Accessible.name: qsTr("Player")
    background: Rectangle { color: Theme.background }

    header: Item {
        implicitHeight: 56

        IconButton {
            id: closeButton

            objectName: "closeButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: !screen.inPane
            iconName: "keyboard_arrow_down"
            iconColor: Theme.text
            iconSize: 28
            accessibleName: qsTr("Close player")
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
                accessibleName: App.sleepTimer.active ? qsTr("Sleep timer, %1").arg(screen.sleepText) : qsTr("Sleep timer")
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
                            required property int index
                            required property int modelData
                            minutes: modelData
                        }
                        // The screen is made asynchronously, and then the
                        // choices may come in any order: each goes before the
                        // first item that follows it in the list, Cancel or
                        // a later choice.
                        onObjectAdded: (index, object) => {
                            let at = 0
                            while (at < sleepMenu.count) {
                                const item = sleepMenu.itemAt(at)
                                if (item.minutes === undefined || item.index > index)
                                    break
                                ++at
                            }
                            sleepMenu.insertItem(at, object)
                        }
                        onObjectRemoved: (index, object) => sleepMenu.removeItem(object)
                    }
                    MenuItem {
                        objectName: "sleepCancel"
                        text: qsTr("Cancel timer")
                        enabled: App.sleepTimer.active
                        onTriggered: App.sleepTimer.cancel()
                    }
                }
            }
            IconButton {
                objectName: "historyButton"
                iconName: "history"
                iconColor: Theme.text
                accessibleName: qsTr("Song history")
                onClicked: screen.openHistory()
            }
            IconButton {
                objectName: "voteButton"
                visible: !screen.own
                enabled: !screen.hasVoted
                // Once voted the thumb stays in the full accent colour.
                opacity: 1
                iconName: screen.hasVoted ? "thumb_up" : "thumb_up_off_alt"
                iconColor: screen.hasVoted ? Theme.primary : Theme.text
                accessibleName: screen.hasVoted ? qsTr("Voted") : qsTr("Vote")
                onClicked: {
                    const id = screen.station.id
                    App.vote(id).then(function(accepted) {
                        if (accepted && screen.shown)
                            screen.toastRequested(qsTr("Thanks for voting!"))
                    })
                }
            }
            IconButton {
                objectName: "copyLinkButton"
                iconName: "content_copy"
                iconColor: Theme.text
                accessibleName: screen.own ? qsTr("Copy stream address") : qsTr("Copy link")
                onClicked: {
                    App.copyLink(screen.station)
                    screen.toastRequested(screen.own ? qsTr("Stream address copied") : qsTr("Link copied to clipboard!"))
                }
            }
            IconButton {
                objectName: "favoriteButton"
                visible: !screen.own
                iconName: screen.isFavorite ? "favorite" : "favorite_border"
                iconColor: screen.isFavorite ? Theme.error : Theme.text
                accessibleName: screen.isFavorite ? qsTr("Remove from favorites") : qsTr("Add to favorites")
                onClicked: App.favorites.requestToggleFavorite(screen.station.id)
            }
        }
    }

    // Where the message bar stays above: the controls and the volume stay
    // in sight and in reach under it.
    readonly property real messageInset: height - (header ? header.height : 0)
                                         - (body.y - scroller.contentY + details.y + controls.y) - 8

    // The artwork gives way first when the window is short, down to a
    // picture that still reads; below that the body scrolls.
    Flickable {
        id: scroller

        objectName: "playerBody"
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, body.height + 2 * body.margin)
        boundsBehavior: Flickable.StopAtBounds
        interactive: contentHeight > height
        clip: true
        ScrollBar.vertical: ScrollBar { policy: scroller.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

        FocusScroller { flickable: scroller }

        Column {
            id: body

            // A short window closes the gaps before it shrinks the picture.
            readonly property bool compact: scroller.height < 600
            readonly property real margin: compact ? 12 : 16
            readonly property real gap: compact ? 12 : 24
            // The title is counted at its two lines, so that the picture keeps
            // its size when a title wraps or the record goes.
            readonly property real detailsReserve: details.height - title.height + 2 * Math.ceil(titleMetrics.height)
            readonly property real artworkSize: Math.round(Math.max(100, Math.min(280, width,
                                                           scroller.height - 2 * margin - artworkGap.height - detailsReserve)))

            width: Math.min(scroller.width - 48, Theme.readableWidth)
            x: Math.round((scroller.width - width) / 2)
            y: Math.max(margin, Math.round((scroller.height - height) / 2))
            spacing: 0

            Item {
                objectName: "artworkFrame"
                anchors.horizontalCenter: parent.horizontalCenter
                width: body.artworkSize
                height: body.artworkSize

                // A soft shadow below the picture: two rounded layers, the outer
                // one wider and fainter. Drawn only where the picture does not
                // cover it, as a border, so the frame blends no large areas.
                Repeater {
                    model: 2
                    Rectangle {
                        required property int index
                        anchors.centerIn: parent
                        anchors.verticalCenterOffset: 8
                        width: body.artworkSize + (index + 1) * 10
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
                    iconSize: Math.min(100, body.artworkSize / 2)
                    fadeDuration: 200
                    logDecodeErrors: true
                    station: screen.station
                    artwork: screen.metadata !== null ? screen.metadata.artwork : ""
                    Accessible.role: Accessible.Graphic
                    Accessible.name: qsTr("Artwork")
                }
            }

            Item { id: artworkGap; width: 1; height: body.compact ? 16 : 32 }

            Column {
                id: details

                width: parent.width

                FontMetrics { id: titleMetrics; font: title.font }

                Text {
                    id: title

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

                    TruncationTip {}
                }
                // The artist's line keeps its room while there is no artist
                // (stopped, or a title alone), so nothing below it moves.
                Item {
                    width: parent.width
                    height: 8 + artist.implicitHeight

                    Text {
                        id: artist

                        objectName: "artistText"
                        y: 8
                        visible: screen.artistText !== ""
                        width: parent.width
                        text: screen.artistText
                        color: Theme.secondaryText
                        font.pixelSize: 16
                        horizontalAlignment: Text.AlignHCenter
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText

                        TruncationTip {}
                    }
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

                    TruncationTip {}
                }
                Text {
                    objectName: "streamFormatText"
                    width: parent.width
                    topPadding: 4
                    text: Format.streamFormat(screen.playerState.streamCodec, screen.playerState.streamBitrate,
                                              screen.station.bitrate)
                    color: Theme.secondaryText
                    font.pixelSize: 12
                    horizontalAlignment: Text.AlignHCenter
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text === "" ? "" : qsTr("Stream: %1").arg(text)
                }

                Item { width: 1; height: 8 }
                Text {
                    objectName: "sleepText"
                    width: parent.width
                    // The line keeps its room, so nothing moves when the timer starts.
                    opacity: App.sleepTimer.active ? 1 : 0
                    text: App.sleepTimer.active ? screen.sleepText : ""
                    textFormat: Text.PlainText
                    color: Theme.secondaryText
                    font.pixelSize: 13
                    horizontalAlignment: Text.AlignHCenter
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                }

                Item { width: 1; height: body.gap }

                PlayerControls {
                    id: controls

                    anchors.horizontalCenter: parent.horizontalCenter
                    playback: screen.playback
                    volume: screen.playerState.volume
                }

                // What is being recorded, while it is.
                Text {
                    objectName: "recordingLine"
                    visible: App.recorder.recording
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, Theme.sliderWidth)
                    topPadding: 8
                    horizontalAlignment: Text.AlignHCenter
                    text: "\u25CF " + (App.recorder.songFile !== ""
                                        ? qsTr("Recording: %1").arg(App.recorder.songFile) : qsTr("Recording"))
                    color: Theme.error
                    font.pixelSize: 14
                    elide: Text.ElideMiddle
                    maximumLineCount: 1
                    textFormat: Text.PlainText
                }

                Item { width: 1; height: body.gap }

                VolumeSlider {
                    anchors.horizontalCenter: parent.horizontalCenter
                    width: Math.min(parent.width, Theme.sliderWidth)
                }
            }
        }
    }

    component SleepChoice: MenuItem {
        property int minutes
        objectName: "sleep" + minutes
        text: qsTr("%n minutes", "", minutes)
        onTriggered: App.sleepTimer.start(minutes)
    }
}
