import QtQuick
import Tavuro

// A station's picture in a rounded grey frame; the radio icon while it loads,
// when it fails, and when there is none.
Rectangle {
    id: frame

    property string source
    property bool showBadge: false
    property real iconSize: 24
    property int fadeDuration: 0
    // The radio icon while nothing is shown; off for a layer over another picture.
    property bool placeholderIcon: true
    readonly property int status: image.status

    radius: 8
    color: Theme.raised

    Icon {
        anchors.centerIn: parent
        visible: frame.placeholderIcon && image.status !== Image.Ready
        name: "radio"
        size: frame.iconSize
    }

    Image {
        id: image

        anchors.fill: parent
        // The provider crops to the frame and rounds the corners itself.
        source: frame.source !== "" ? frame.source + "@round=" + (frame.radius / frame.width) : ""
        sourceSize.width: frame.width
        sourceSize.height: frame.height
        asynchronous: true
        cache: true
        opacity: status === Image.Ready ? 1 : 0
        Behavior on opacity {
            enabled: frame.fadeDuration > 0
            NumberAnimation { duration: frame.fadeDuration }
        }
    }

    Rectangle {
        visible: frame.showBadge
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 4
        width: 16
        height: 16
        radius: visible ? 8 : 0
        color: Theme.primary

        Icon {
            anchors.centerIn: parent
            name: "play_arrow"
            size: 12
            color: "white"
        }
    }
}
