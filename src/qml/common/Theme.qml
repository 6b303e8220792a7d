pragma Singleton
import QtQuick

// The one dark look of the app.
QtObject {
    readonly property color background: "#121212"
    readonly property color surface: "#1E1E1E"
    readonly property color raised: "#2C2C2C"
    readonly property color primary: "#2196F3"
    readonly property color secondary: "#03DAC6"
    readonly property color error: "#CF6679"
    readonly property color textOnPrimary: "#FFFFFF"
    readonly property color text: "#FFFFFF"
    readonly property color secondaryText: "#B3B3B3"
    // How long the pointer rests on something before its tooltip shows.
    readonly property int toolTipDelay: 700
    // What covers the page behind a dialog.
    readonly property color scrim: Qt.rgba(0, 0, 0, 0.6)
    // The keyboard focus ring: light enough to stand out on every surface.
    readonly property color focus: "#90CAF9"

    readonly property string iconFont: "Material Icons"
    // Every list row: stations, favourites, own stations, the mini player.
    readonly property int rowHeight: 72

    // From this width on the window is a desktop window: the pages and the
    // player side by side, the player a pane of at least paneWidth.
    readonly property int wideWidth: 900
    readonly property int paneWidth: 380
    // The widest a column of text and controls grows: lines stay readable.
    readonly property int readableWidth: 560
    // A volume slider sized like a desktop control, not the window.
    readonly property int sliderWidth: 360

    // False while the window is hidden or minimised: nothing should animate then.
    property bool animationsAllowed: true

    function alpha(color, opacity) {
        return Qt.rgba(color.r, color.g, color.b, opacity)
    }
}
