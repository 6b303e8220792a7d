import QtQuick
import QtQuick.Controls
import Tavuro

// Mute button, slider and percentage in one full-width row.
Item {
    id: row

    readonly property real volume: App.volume.value

    implicitHeight: 48

    IconButton {
        id: mute

        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        objectName: "muteButton"
        iconName: Format.volumeIcon(row.volume)
        accessibleName: row.volume > 0 ? qsTr("Mute") : qsTr("Unmute")
        onClicked: App.player.requestToggleMute()
    }
    VolumeTrackSlider {
        objectName: "volumeSlider"
        anchors.left: mute.right
        anchors.right: label.left
        anchors.verticalCenter: parent.verticalCenter
        from: 0
        to: 1
        value: row.volume
        onMoved: App.player.requestSetVolume(value)
    }
    Text {
        id: label

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        width: 40
        horizontalAlignment: Text.AlignRight
        text: Format.volumePercent(row.volume)
        textFormat: Text.PlainText
        color: Theme.secondaryText
        font.pixelSize: 12
    }
}
