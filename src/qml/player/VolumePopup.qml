import QtQuick
import QtQuick.Controls
import Tavuro

// A floating vertical volume slider above the mini player.
Popup {
    id: popup

    readonly property real volume: App.volume.value

    objectName: "volumePopup"
    parent: Overlay.overlay
    modal: true
    dim: false
    x: parent ? parent.width - width - 16 : 0
    y: parent ? parent.height - height - 140 : 0
    width: 50
    height: 180
    padding: 0
    closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
    Overlay.modal: Rectangle { color: "transparent" }
    // Opened from the keyboard or not, the arrows change the volume at once.
    onOpened: slider.forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle {
        radius: 12
        color: Theme.surface
        border.color: Theme.raised
    }

    contentItem: Column {
        topPadding: 6
        bottomPadding: 6

        IconButton {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 28
            iconName: "volume_up"
            iconSize: 20
            accessibleName: qsTr("Full volume")
            onClicked: App.player.requestSetVolume(1.0)
        }
        VolumeTrackSlider {
            id: slider

            objectName: "popupSlider"
            anchors.horizontalCenter: parent.horizontalCenter
            orientation: Qt.Vertical
            height: popup.height - 6 - 28 - 28 - 4 - 16 - 6
            from: 0
            to: 1
            value: popup.volume
            padding: 6
            onMoved: App.player.requestSetVolume(value)
        }
        IconButton {
            anchors.horizontalCenter: parent.horizontalCenter
            width: 36
            height: 28
            iconName: "volume_off"
            iconSize: 20
            accessibleName: qsTr("Mute")
            onClicked: App.player.requestToggleMute()
        }
        Item { width: 1; height: 4 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            height: 16
            text: Format.volumePercent(popup.volume)
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.pixelSize: 12
        }
    }
}
