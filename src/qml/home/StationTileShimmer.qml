import QtQuick
import Tavuro

// A grey placeholder row with a lighter band sweeping across it.
Item {
    id: shimmer

    // 0..1, once every 1.5 s, jumping back to 0.
    property real sweep: 0

    implicitHeight: Theme.rowHeight

    NumberAnimation on sweep {
        from: 0
        to: 1
        duration: 1500
        loops: Animation.Infinite
        running: shimmer.visible && Theme.animationsAllowed
    }

    // The blocks are painted with the band's gradient; where there is no
    // block nothing is painted.
    Canvas {
        id: canvas

        anchors.fill: parent
        renderStrategy: Canvas.Cooperative
        onPaint: {
            const ctx = getContext("2d")
            ctx.reset()
            const v = shimmer.sweep
            const gradient = ctx.createLinearGradient(0, 0, width, height / 2)
            const clamp = (x) => Math.max(0, Math.min(1, x))
            gradient.addColorStop(clamp(v - 0.3), "#2C2C2C")
            gradient.addColorStop(clamp(v), "#404040")
            gradient.addColorStop(clamp(v + 0.3), "#2C2C2C")
            ctx.fillStyle = gradient
            ctx.beginPath()
            ctx.roundedRect(16, 8, 56, 56, 8, 8)
            ctx.roundedRect(88, 20, 150, 16, 4, 4)
            ctx.roundedRect(88, 40, 100, 12, 4, 4)
            ctx.fill()
        }
    }

    onSweepChanged: canvas.requestPaint()
}
