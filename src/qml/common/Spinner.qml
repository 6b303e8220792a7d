import QtQuick
import QtQuick.Shapes
import Tavuro

// An indeterminate spinner that turns only while it can be seen.
Item {
    id: spinner

    property real size: 24
    property color color: Theme.primary
    property real stroke: 2
    property bool running: visible && Theme.animationsAllowed

    implicitWidth: size
    implicitHeight: size

    Shape {
        anchors.fill: parent
        // Smoothed through a multisampled layer on a graphics device. The
        // software renderer smooths the arc itself, and a shape drawn there
        // inside a layer has been seen to crash it while the arc turns.
        layer.enabled: GraphicsInfo.api !== GraphicsInfo.Software
        layer.samples: 4

        ShapePath {
            strokeColor: spinner.color
            strokeWidth: spinner.stroke
            fillColor: "transparent"
            capStyle: ShapePath.RoundCap

            PathAngleArc {
                centerX: spinner.size / 2
                centerY: spinner.size / 2
                radiusX: (spinner.size - spinner.stroke) / 2 - 0.5
                radiusY: (spinner.size - spinner.stroke) / 2 - 0.5
                startAngle: 0
                sweepAngle: 270
            }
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
