import QtQuick
import QtQuick.Controls
import Tavuro

// The frame every dialog of the app shares: centred over the window,
// modal, on the raised surface with round corners. What goes inside is the
// dialog's own contentItem.
Popup {
    // The widest the dialog grows, and how far it keeps from the window's edges.
    property real maximumWidth: 360
    property real margin: 24

    parent: Overlay.overlay
    x: parent ? Math.round((parent.width - width) / 2) : 0
    y: parent ? Math.round((parent.height - height) / 2) : 0
    width: Math.min(parent ? parent.width - 2 * margin : maximumWidth, maximumWidth)
    padding: 24
    bottomPadding: 16
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape

    background: Rectangle {
        color: Theme.surface
        radius: 28
    }
    // The page behind goes dark, not grey, and stays readable.
    Overlay.modal: Rectangle {
        color: Theme.scrim
    }
}
