import QtQuick
import QtQuick.Controls
import Tavuro

// The favourites in the user's order, as the first section of the
// favourites page: every row laid out, the page scrolling them. Play by a
// click; reorder by a row's drag handle or by Ctrl+Up and Ctrl+Down. While
// there are none, a line says why (loading, failed, none yet) in their place.
ListView {
    id: list

    // The page's scrolling area: what a screenful is for Page Up and Down.
    required property Item viewport
    // "loading", "error", "empty" or "list".
    required property string mode
    required property string error

    signal toastRequested(string text)
    // Moves the favourite of row `from` to the place of row `to`.
    signal moveRequested(int from, int to)

    // The row being dragged, and where it would land.
    property int dragIndex: -1
    property real dragOffset: 0
    readonly property int dropIndex: dragIndex < 0 ? -1
                                   : Math.max(0, Math.min(count - 1, Math.round(dragIndex + dragOffset / Theme.rowHeight)))

    objectName: "favoritesView"
    height: contentHeight
    // The page scrolls; the list only lays its rows out, and makes those in view.
    interactive: false
    displayMarginBeginning: -rowsInView.hiddenAbove
    displayMarginEnd: -rowsInView.hiddenBelow
    RowsInView { id: rowsInView; list: list; page: list.viewport; top: list.y }
    keyNavigationEnabled: true
    activeFocusOnTab: count > 0
    model: App.favoriteList
    onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
    Accessible.role: Accessible.List
    Accessible.name: qsTr("Favorites")
    Keys.onPressed: (event) => ListKeys.handle(list, event, list.viewport)

    // The favourites' own state, when there are none to list above the
    // stations of one's own.
    header: Item {
        width: list.width
        height: list.count === 0 ? 56 : 0
        visible: list.count === 0

        Row {
            anchors.left: parent.left
            anchors.leftMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            Spinner {
                visible: list.mode === "loading"
                anchors.verticalCenter: parent.verticalCenter
                size: 20
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                width: list.width - 140
                text: list.mode === "loading" ? qsTr("Loading favorites…")
                    : list.mode === "error" ? list.error
                    : qsTr("No favorites yet: tap the heart icon on a station")
                color: Theme.secondaryText
                font.pixelSize: 13
                wrapMode: Text.Wrap
                maximumLineCount: 2
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
            Button {
                objectName: "headerRetryButton"
                visible: list.mode === "error"
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Retry")
                font.capitalization: Font.MixedCase
                flat: true
                onClicked: App.favorites.requestRefresh()

                FocusRing { cornerRadius: 8 }
            }
        }
    }

    moveDisplaced: Transition {
        NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutCubic }
    }

    delegate: StationTile {
        id: row

        required property var station
        required property int index
        readonly property bool dragged: list.dragIndex === row.index

        width: list.width
        stationRecord: station
        rowIndex: row.index
        z: dragged ? 2 : 1
        transform: Translate { y: row.dragged ? list.dragOffset : 0 }
        background: Rectangle {
            color: row.dragged ? Theme.raised : "transparent"
        }
        onTapped: App.player.requestPlay(station)
        onToastRequested: (text) => list.toastRequested(text)
        onMoveRequested: (from, delta) => list.moveRequested(from, from + delta)
        onDragStarted: (from) => { list.dragOffset = 0; list.dragIndex = from }
        onDragMoved: (dy) => list.dragOffset = dy
        onDragEnded: {
            const from = list.dragIndex
            const to = list.dropIndex
            list.dragIndex = -1
            list.dragOffset = 0
            list.moveRequested(from, to)
        }
    }

    // Where the dragged row will land.
    Rectangle {
        objectName: "dropMarker"
        visible: list.dragIndex >= 0 && list.dropIndex !== list.dragIndex
        parent: list.contentItem
        z: 3
        width: list.width
        height: 2
        color: Theme.primary
        y: list.dropIndex > list.dragIndex ? (list.dropIndex + 1) * Theme.rowHeight - 1 : list.dropIndex * Theme.rowHeight - 1
    }
}
