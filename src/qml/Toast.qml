import QtQuick
import QtQuick.Controls
import Tavuro

// The floating message bar at the bottom of the window.
Popup {
    id: toast

    property alias text: label.text
    // Messages that came while another was showing, each shown in turn
    // for its own time, so that none is lost under the next.
    property var waiting: []

    function show(message, duration) {
        const time = duration > 0 ? duration : 2000
        if (opened && label.text !== message) {
            if (!waiting.some(m => m.text === message))
                waiting.push({ text: message, duration: time })
            return
        }
        label.text = message
        hideTimer.interval = time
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
        onTriggered: {
            const next = toast.waiting.shift()
            if (next) {
                label.text = next.text
                interval = next.duration
                restart()
            } else {
                toast.close()
            }
        }
    }
}
