import QtQuick
import QtQuick.Controls
import Tavuro

// The catalogue list in one of four states: the error with Retry, ten
// placeholders while the first page loads, "No stations found", or the
// stations with endless scrolling and pull-to-refresh.
Item {
    id: list

    property var model
    property int count: 0
    property bool isLoading: false
    property bool hasError: false
    property string errorText
    property bool hasMore: false
    // Set while a pull-to-refresh runs.
    property bool refreshing: false

    signal retryRequested
    signal moreWanted
    signal refreshRequested
    signal stationTapped(var station)
    signal toastRequested(string text)

    // "error", "placeholders", "empty" or "stations".
    readonly property string mode: hasError && count === 0 ? "error"
                                 : count === 0 && isLoading ? "placeholders"
                                 : count === 0 ? "empty" : "stations"

    onIsLoadingChanged: if (!isLoading) refreshing = false

    Column {
        visible: list.mode === "error"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 48
            color: Theme.error
        }
        Text {
            width: parent.width
            text: list.errorText
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Button {
            id: retry

            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Retry")
            font.capitalization: Font.MixedCase
            contentItem: Text {
                text: retry.text
                textFormat: Text.PlainText
                font: retry.font
                color: "white"
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle {
                implicitWidth: 88
                implicitHeight: 40
                radius: 20
                color: retry.pressed ? Qt.darker(Theme.primary, 1.2) : Theme.primary

                FocusRing {
                    cornerRadius: 22
                    shown: retry.visualFocus
                }
            }
            onClicked: list.retryRequested()
        }
    }

    Column {
        objectName: "placeholders"
        visible: list.mode === "placeholders"
        width: parent.width
        clip: true

        Repeater {
            model: list.mode === "placeholders" ? 10 : 0

            StationTileShimmer {
                width: list.width
            }
        }
    }

    Text {
        visible: list.mode === "empty"
        anchors.centerIn: parent
        text: qsTr("No stations found")
        textFormat: Text.PlainText
        color: Theme.secondaryText
    }

    // Where the list is scrolled, and the same place again.
    function scrollState() { return stations.contentY }
    function restoreScroll(y) { Scroll.restore(stations, y) }

    ListView {
        id: stations

        objectName: "stationsView"
        visible: list.mode === "stations"
        anchors.fill: parent
        clip: true
        model: list.model
        boundsBehavior: Flickable.DragOverBounds
        // Rows are made as they come into view, none ahead: each made row
        // holds some hundred kilobytes (its controls, bindings, texts and
        // what the renderer keeps for them), and a buffer of rows above and
        // below the view would double what the list holds.
        cacheBuffer: 0
        reuseItems: true
        // One stop of the Tab chain; the arrows move along the rows.
        activeFocusOnTab: true
        keyNavigationEnabled: true
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Stations")
        Keys.onPressed: (event) => ListKeys.handle(stations, event)

        delegate: StationTile {
            required property var station
            width: stations.width
            stationRecord: station
            onTapped: list.stationTapped(station)
            onToastRequested: (text) => list.toastRequested(text)
        }

        footer: Item {
            id: footer

            width: stations.width
            height: list.hasMore ? 56 : 0
            // The footer exists all along; its spinner turns only in sight.
            readonly property bool inSight: y < stations.contentY + stations.height && y + height > stations.contentY

            Spinner {
                visible: list.hasMore
                anchors.centerIn: parent
                size: 24
                running: visible && footer.inSight && stations.visible && Theme.animationsAllowed
            }
        }

        // Endless scrolling: within 200 px of the end, ask for the next page;
        // the controller ignores the asks while a page is on its way.
        onContentYChanged: {
            if (!visible)
                return
            const maxY = contentHeight + originY - height
            if (contentY >= maxY - 200)
                list.moreWanted()
        }

        // Pull-to-refresh: pulled down beyond 80 px and let go.
        property bool pulledFarEnough: false
        onDraggingChanged: {
            if (dragging)
                return
            if (pulledFarEnough && !list.refreshing) {
                list.refreshing = true
                list.refreshRequested()
            }
            pulledFarEnough = false
        }
        onVerticalOvershootChanged: if (dragging && verticalOvershoot < -80) pulledFarEnough = true
    }

    // F5 reloads what a pull reloads; where the list shows its error, it
    // retries as the button does.
    Shortcut {
        sequence: "F5"
        enabled: list.visible
        onActivated: {
            if (list.mode !== "stations") {
                list.retryRequested()
            } else if (!list.refreshing) {
                list.refreshing = true
                list.refreshRequested()
            }
        }
    }

    Rectangle {
        id: pullIndicator

        visible: list.refreshing || stations.verticalOvershoot < -8
        anchors.horizontalCenter: parent.horizontalCenter
        y: list.refreshing ? 16 : Math.min(16, -stations.verticalOvershoot - 40)
        width: 40
        height: 40
        radius: 20
        color: Theme.surface

        Spinner {
            anchors.centerIn: parent
            size: 20
            running: list.refreshing && Theme.animationsAllowed
        }
    }
}
