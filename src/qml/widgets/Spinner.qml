import QtQuick
import QtQuick.Controls
import Tavuro

// An indeterminate spinner that turns only while it can be seen.
BusyIndicator {
    id: spinner

    property real size: 24
    property color color: Theme.primary

    implicitWidth: size
    implicitHeight: size
    padding: 0
    running: visible && Theme.animationsAllowed
    contentItem: Item {
        implicitWidth: spinner.size
        implicitHeight: spinner.size

        Canvas {
            id: arc

            anchors.fill: parent
            renderStrategy: Canvas.Cooperative
            onPaint: {
                const ctx = getContext("2d")
                ctx.reset()
                ctx.lineWidth = 2
                ctx.strokeStyle = spinner.color
                ctx.lineCap = "round"
                ctx.beginPath()
                ctx.arc(width / 2, height / 2, width / 2 - 1.5, 0, Math.PI * 1.5)
                ctx.stroke()
            }

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
                running: spinner.running
            }
        }
    }
}
