import QtQuick
import QtQuick.Controls
import Tavuro

// The floating message bar at the bottom of the window.
Popup {
    id: toast

    property alias text: label.text

    function show(message, duration) {
        label.text = message
        hideTimer.interval = duration > 0 ? duration : 2000
        hideTimer.restart()
        open()
    }

    x: 16
    y: parent ? parent.height - height - 16 : 0
    width: parent ? parent.width - 32 : 0
    padding: 14
    closePolicy: Popup.NoAutoClose
    modal: false
    focus: false
    background: Rectangle {
        color: Theme.surface
        radius: 4
        border.color: Theme.raised
    }
    contentItem: Text {
        id: label

        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        color: Theme.text
        font.pixelSize: 14
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
    }

    Timer {
        id: hideTimer

        interval: 2000
        onTriggered: toast.close()
    }
}
