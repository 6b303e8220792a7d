import QtQuick
import Tavuro

// The floating message bar at the bottom of the window. It only tells:
// it takes no click, so what lies under it stays usable, and it floats
// above the strip at the bottom of the page that holds its navigation.
Item {
    id: toast

    property alias text: label.text
    // How much of the window's bottom the page keeps clear: the tab bar and
    // mini player at home, the controls on the player.
    property real bottomInset: 0
    // How much of the window's width, from the left, the bar may span.
    property real areaWidth: width
    readonly property bool opened: bar.visible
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
        bar.visible = true
    }

    function close() {
        hideTimer.stop()
        waiting = []
        bar.visible = false
    }

    Rectangle {
        id: bar

        objectName: "messageBar"
        visible: false
        anchors.left: parent.left
        anchors.leftMargin: 16
        y: toast.height - toast.bottomInset - height - 16
        width: toast.areaWidth - 32
        height: label.implicitHeight + 28
        color: Theme.surface
        radius: 4
        border.color: Theme.raised

        Text {
            id: label

            x: 14
            width: parent.width - 28
            anchors.verticalCenter: parent.verticalCenter
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            color: Theme.text
            font.pixelSize: 14
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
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
                bar.visible = false
            }
        }
    }
}
