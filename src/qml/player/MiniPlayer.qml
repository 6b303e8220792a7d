import QtQuick
import QtQuick.Controls
import Tavuro

// The bar above the tabs: the current station and what it plays, play/pause
// and volume. Nothing until a station has been played.
Item {
    id: mini

    signal tapped

    readonly property var playerState: App.player.state
    readonly property bool hasStation: playerState.hasStation
    // False while the player shows beside the list.
    property bool wanted: true
    // Grows in once when the home screen first builds the bar.
    property real entrance: 0

    implicitHeight: hasStation && wanted ? Theme.rowHeight : 0
    visible: hasStation && wanted
    opacity: Math.max(0, Math.min(1, entrance))
    scale: 0.9 + 0.1 * entrance

    NumberAnimation on entrance {
        from: 0
        to: 1
        duration: 200
        easing.type: Easing.OutBack
        running: true
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.surface

        Rectangle {
            width: parent.width
            height: 1
            color: Theme.raised
        }
    }

    // The whole station area is one button that opens the player screen.
    AbstractButton {
        id: stationArea

        objectName: "miniPlayerStation"
        anchors.left: parent.left
        anchors.right: record.left
        height: parent.height
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: qsTr("Now playing: %1, %2").arg(titleLine.text).arg(subtitleLine.text)
        Accessible.description: qsTr("Opens the player")
        onClicked: mini.tapped()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: null
        contentItem: Item {}

        FocusRing {
            anchors.margins: 2
            cornerRadius: 6
        }

        ArtworkPicture {
            id: artwork

            anchors.left: parent.left
            anchors.leftMargin: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 48
            height: 48
            station: mini.playerState.station
            artwork: mini.playerState.hasMetadata ? mini.playerState.metadata.artwork : ""
            fadeDuration: 150
        }

        Column {
            anchors.left: artwork.right
            anchors.leftMargin: 12
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                id: titleLine

                objectName: "miniPlayerTitle"

                TruncationTip {}
                width: parent.width
                text: mini.playerState.hasMetadata ? mini.playerState.metadata.nowPlayingText
                                                   : mini.playerState.station.name
                color: Theme.text
                font.pixelSize: 14
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
            Text {
                id: subtitleLine

                objectName: "miniPlayerSubtitle"

                TruncationTip {}
                width: parent.width
                // While a dropped stream is being reopened the listener is told so.
                text: mini.playerState.reconnecting ? qsTr("Reconnecting…") : mini.playerState.station.name
                color: Theme.secondaryText
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText
            }
        }
    }

    // Red while recording; records or stops, as Ctrl+R does.
    IconButton {
        id: record

        objectName: "miniRecordButton"
        anchors.right: playPause.left
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool recording: App.recorder.recording
        iconName: "fiber_manual_record"
        iconColor: recording ? Theme.error : Theme.secondaryText
        accessibleName: recording ? qsTr("Stop recording") : qsTr("Record")
        onClicked: App.recorder.toggle()
    }

    AnimatedPlayPauseButton {
        id: playPause

        anchors.right: volume.left
        anchors.verticalCenter: parent.verticalCenter
        loading: mini.playerState.playbackState === "loading"
        playing: mini.playerState.playbackState === "playing"
        onToggled: App.player.requestTogglePlayPause()
    }

    VolumeSliderCompact {
        id: volume

        anchors.right: parent.right
        anchors.rightMargin: 4
        anchors.verticalCenter: parent.verticalCenter
    }
}
