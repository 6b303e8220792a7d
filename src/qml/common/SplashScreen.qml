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

        // The 120 x 120 logo with rounded corners and its glow, drawn once
        // into one picture (the glow spills 40 px around the square).
        Item {
            width: 120
            height: 120
            anchors.horizontalCenter: parent.horizontalCenter

            Image {
                x: -40
                y: -40
                source: "../assets/icons/splash_logo.png"
            }
        }

        Item { width: 1; height: 24 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: "Tavuro Radio"
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 28
            font.weight: Font.Bold
            font.letterSpacing: 1.2
        }

        Item { width: 1; height: 8 }

        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Internet Radio Player")
            textFormat: Text.PlainText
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
