import QtQuick
import QtQuick.Controls
import Tavuro

// The volume icon; it opens the volume popup.
IconButton {
    id: compact

    readonly property real volume: App.volume.value

    objectName: "volumeButton"
    iconName: Format.volumeIcon(volume)
    accessibleName: qsTr("Volume")
    onClicked: popup.open()

    VolumePopup {
        id: popup
    }
}
