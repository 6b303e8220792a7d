import QtQuick
import Tavuro

// The logo grows in, holds, and fades out; then the app takes its place.
Rectangle {
    id: splash

    property int duration: 1500
    // Runs once forward from 0 to 1 over the duration.
    property real progress: 0
    readonly property real fadeIn: Curves.easeOut(Curves.interval(progress, 0.0, 0.3))
    readonly property real scaleValue: 0.8 + 0.2 * Curves.easeOutBack(Curves.interval(progress, 0.0, 0.3))
    readonly property real fadeOut: 1 - Curves.easeIn(Curves.interval(progress, 0.7, 1.0))

    signal finished

    color: Theme.background

    NumberAnimation on progress {
        from: 0
        to: 1
        duration: splash.duration
        running: true
        onFinished: splash.finished()
    }

    Column {
        anchors.centerIn: parent
        opacity: splash.fadeIn * splash.fadeOut
        scale: splash.scaleValue
        spacing: 0

        Item {
            id: logo

            // The 120 x 120 picture with its glow sits in a larger canvas so
            // the shadow has room; only the square counts for layout.
            readonly property int shadowRoom: 40
            width: 120
            height: 120
            anchors.horizontalCenter: parent.horizontalCenter

            Canvas {
                id: glow

                x: -logo.shadowRoom
                y: -logo.shadowRoom
                width: 120 + 2 * logo.shadowRoom
                height: 120 + 2 * logo.shadowRoom + 10
                readonly property string picture: "qrc:/Tavuro/qml/assets/icons/app_icon_source.png"
                Component.onCompleted: loadImage(picture)
                onImageLoaded: requestPaint()
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    const x = logo.shadowRoom, y = logo.shadowRoom
                    ctx.save()
                    ctx.shadowColor = Theme.alpha(Theme.primary, 0.3)
                    ctx.shadowBlur = 30
                    ctx.shadowOffsetY = 10
                    ctx.fillStyle = Theme.primary
                    ctx.beginPath()
                    ctx.roundedRect(x, y, 120, 120, 24, 24)
                    ctx.fill()
                    ctx.restore()
                    ctx.save()
                    ctx.beginPath()
                    ctx.roundedRect(x, y, 120, 120, 24, 24)
                    ctx.clip()
                    if (isImageLoaded(picture))
                        ctx.drawImage(picture, x, y, 120, 120)
                    ctx.restore()
                }
            }
        }

        Item { width: 1; height: 24 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tavuro Radio"
            color: Theme.text
            font.pixelSize: 28
            font.weight: Font.Bold
            font.letterSpacing: 1.2
        }

        Item { width: 1; height: 8 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Internet Radio Player"
            color: Theme.alpha(Theme.secondaryText, 0.8)
            font.pixelSize: 14
            font.letterSpacing: 0.5
        }

        Item { width: 1; height: 48 }

        Spinner {
            anchors.horizontalCenter: parent.horizontalCenter
            size: 24
            color: Theme.alpha(Theme.primary, 0.7)
        }
    }
}
