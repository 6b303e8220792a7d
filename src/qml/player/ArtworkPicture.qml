import QtQuick
import Tavuro

// The now-playing artwork when there is one that can be shown, else the
// station's icon, else the radio icon.
Item {
    id: picture

    property var station
    property string artwork
    property int fadeDuration: 150
    property real iconSize: 24
    property bool logDecodeErrors: false
    property real radius: 8

    readonly property string artworkSource: App.artworkSource(artwork, logDecodeErrors)
    readonly property string faviconSource: station ? App.faviconSource(station) : ""

    StationPicture {
        anchors.fill: parent
        source: picture.faviconSource
        iconSize: picture.iconSize
        radius: picture.radius
    }

    StationPicture {
        anchors.fill: parent
        visible: picture.artworkSource !== ""
        source: picture.artworkSource
        fadeDuration: picture.fadeDuration
        color: "transparent"
        placeholderIcon: false
        radius: picture.radius
    }
}
