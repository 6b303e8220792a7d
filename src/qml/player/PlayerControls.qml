import QtQuick
import QtQuick.Controls
import Tavuro

// Stop, the big play/pause circle, the mute and the record button of the
// player screen.
Row {
    id: controls

    // "idle", "loading", "playing", "paused", "stopped" or "error".
    property string playback
    property real volume

    spacing: 24

    // The keyboard lands on play/pause.
    function takeFocus() { playPause.forceActiveFocus(Qt.TabFocusReason) }

    IconButton {
        objectName: "stopButton"
        anchors.verticalCenter: parent.verticalCenter
        iconName: "stop"
        iconSize: 40
        iconColor: Theme.text
        implicitWidth: 56
        implicitHeight: 56
        accessibleName: qsTr("Stop")
        onClicked: App.player.requestStop()
    }

    AbstractButton {
        id: playPause

        objectName: "playPauseButton"
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool loading: controls.playback === "loading"
        width: 72
        height: 72
        // Inert while the stream loads, but still in the focus chain:
        // a keyboard user who reached it keeps it while the buffer
        // fills, and a screen reader hears "Loading".
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Button
        Accessible.name: loading ? qsTr("Loading") : controls.playback === "playing" ? qsTr("Pause") : qsTr("Play")
        hoverEnabled: true
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        onClicked: if (!loading) App.player.requestTogglePlayPause()
        background: Rectangle {
            radius: 36
            color: playPause.pressed ? Qt.darker(Theme.primary, 1.2) : Theme.primary
        }
        contentItem: Item {
            Spinner {
                visible: playPause.loading
                anchors.centerIn: parent
                size: 32
                stroke: 3
                color: "white"
            }
            Icon {
                visible: !playPause.loading
                anchors.centerIn: parent
                name: controls.playback === "playing" ? "pause" : "play_arrow"
                size: 40
                color: "white"
            }
        }

        FocusRing { cornerRadius: 38 }
        HoverTip {
            shown: playPause.hovered
            text: playPause.Accessible.name
        }
    }

    IconButton {
        objectName: "muteButton"
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool silent: controls.volume === 0
        iconName: silent ? "volume_off" : "volume_up"
        iconSize: 40
        iconColor: Theme.text
        implicitWidth: 56
        implicitHeight: 56
        accessibleName: silent ? qsTr("Unmute") : qsTr("Mute")
        // Not the mute toggle: back to 0.7, not to the volume before.
        onClicked: App.player.requestSetVolume(silent ? 0.7 : 0)
    }

    // Red while recording.
    IconButton {
        objectName: "recordButton"
        anchors.verticalCenter: parent.verticalCenter
        readonly property bool recording: App.recorder.recording
        iconName: "fiber_manual_record"
        iconSize: 40
        iconColor: recording ? Theme.error : Theme.text
        implicitWidth: 56
        implicitHeight: 56
        accessibleName: recording ? qsTr("Stop recording") : qsTr("Record")
        onClicked: App.recorder.toggle()
    }
}
