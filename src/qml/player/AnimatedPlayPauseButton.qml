import QtQuick
import QtQuick.Shapes
import Tavuro

// Play or pause, morphing between the two; a spinner while loading.
Item {
    id: button

    property bool loading: false
    property bool playing: false
    // 0 shows play, 1 shows pause.
    property real morph: playing ? 1 : 0

    signal toggled

    implicitWidth: 48
    implicitHeight: 48
    activeFocusOnTab: true
    Accessible.role: Accessible.Button
    Accessible.name: loading ? qsTr("Loading") : playing ? qsTr("Pause") : qsTr("Play")

    HoverHandler { id: hover }
    HoverTip {
        shown: hover.hovered
        text: button.Accessible.name
    }
    Keys.onReturnPressed: if (!loading) toggled()
    Keys.onEnterPressed: if (!loading) toggled()

    FocusRing {
        cornerRadius: width / 2
    }

    Component.onCompleted: morphAnimation.enabled = true
    Behavior on morph {
        id: morphAnimation

        enabled: false
        NumberAnimation { duration: 200 }
    }

    Spinner {
        visible: button.loading
        anchors.centerIn: parent
        size: 24
    }

    // Two halves: each is a bar of the pause sign at 1 and half of the play
    // triangle at 0.
    Shape {
        id: icon

        visible: !button.loading
        anchors.centerIn: parent
        width: 40
        height: 40
        layer.enabled: true
        layer.samples: 4

        readonly property real morph: button.morph
        // Play triangle within 40 x 40: tip at (32, 20), base from (12, 8) to (12, 32).
        function lerp(a, b) { return a + (b - a) * morph }

        ShapePath {
            fillColor: Theme.primary
            strokeColor: "transparent"
            startX: icon.lerp(12, 11); startY: icon.lerp(8, 9)
            PathLine { x: icon.lerp(22, 17); y: icon.lerp(14, 9) }
            PathLine { x: icon.lerp(22, 17); y: icon.lerp(26, 31) }
            PathLine { x: icon.lerp(12, 11); y: icon.lerp(32, 31) }
            PathLine { x: icon.lerp(12, 11); y: icon.lerp(8, 9) }
        }
        ShapePath {
            fillColor: Theme.primary
            strokeColor: "transparent"
            startX: icon.lerp(22, 23); startY: icon.lerp(14, 9)
            // The tip is a hair wide rather than a point: two equal corners
            // in a row make the filler drop this half, which left the play
            // sign cut in two.
            PathLine { x: icon.lerp(32, 29); y: icon.lerp(19.6, 9) }
            PathLine { x: icon.lerp(32, 29); y: icon.lerp(20.4, 31) }
            PathLine { x: icon.lerp(22, 23); y: icon.lerp(26, 31) }
            PathLine { x: icon.lerp(22, 23); y: icon.lerp(14, 9) }
        }
    }

    TapHandler {
        enabled: !button.loading
        onTapped: button.toggled()
    }
}
