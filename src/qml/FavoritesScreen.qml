import QtQuick
import QtQuick.Controls
import Tavuro

// The favourite stations in the user's order: play by a click, reorder by
// the drag handle or by Ctrl+Up and Ctrl+Down. A new order shows once the
// favourites have been reloaded in it.
Item {
    id: screen

    signal toastRequested(string text)

    readonly property var favoritesState: App.favorites.state
    readonly property int count: App.favoriteList.count
    // "loading", "error", "empty" or "list".
    readonly property string mode: favoritesState.isLoading && count === 0 ? "loading"
                                 : favoritesState.error !== "" && count === 0 ? "error"
                                 : count === 0 ? "empty" : "list"

    // The row being dragged, and where it would land.
    property int dragIndex: -1
    property real dragOffset: 0
    readonly property int dropIndex: dragIndex < 0 ? -1
                                   : Math.max(0, Math.min(count - 1, Math.round(dragIndex + dragOffset / 72)))

    objectName: "favoritesScreen"

    // Moves the row at `from` to the row position `to`. The favourites are
    // reordered by their ids' places, which are the rows' places unless a
    // favourite could not be loaded and has no row; the new index counts
    // places before the moved one is taken out.
    function move(from, to) {
        if (from === to || from < 0 || to < 0 || to >= count)
            return
        const ids = favoritesState.favoriteIds
        const oldIndex = ids.indexOf(App.favoriteList.idAt(from))
        const target = ids.indexOf(App.favoriteList.idAt(to))
        if (oldIndex < 0 || target < 0)
            return
        App.favorites.reorder(oldIndex, target > oldIndex ? target + 1 : target)
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    TabHeader {
        id: header

        width: parent.width
        title: "Favorites"
    }

    // While the catalogue cannot be reached, the list is the one kept here.
    Rectangle {
        id: offlineNote

        objectName: "offlineNote"
        anchors.top: header.bottom
        width: parent.width
        height: visible ? 36 : 0
        visible: screen.favoritesState.offline && screen.mode === "list"
        color: Theme.surface

        Row {
            anchors.centerIn: parent
            spacing: 8

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: "cloud_off"
                size: 18
                color: Theme.secondaryText
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: "Offline: this list may be out of date"
                color: Theme.secondaryText
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    Item {
        anchors.top: offlineNote.bottom
        anchors.bottom: parent.bottom
        width: parent.width

        Spinner {
            objectName: "favoritesSpinner"
            visible: screen.mode === "loading"
            anchors.centerIn: parent
            size: 36
        }

        Column {
            objectName: "errorState"
            visible: screen.mode === "error"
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
                text: screen.favoritesState.error
                color: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
            }
            Button {
                id: retry

                objectName: "retryButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Retry"
                font.capitalization: Font.MixedCase
                highlighted: true
                onClicked: App.favorites.reload()

                FocusRing { radius: 8 }
            }
        }

        Column {
            objectName: "emptyState"
            visible: screen.mode === "empty"
            anchors.centerIn: parent
            spacing: 0

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "favorite_border"
                size: 64
            }
            Item { width: 1; height: 16 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "No favorites yet"
                color: Theme.text
                font.pixelSize: 18
                font.weight: Font.Medium
            }
            Item { width: 1; height: 8 }
            Text {
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Add stations to your favorites\nby tapping the heart icon"
                color: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
            }
        }

        ListView {
            id: list

            objectName: "favoritesView"
            visible: screen.mode === "list"
            anchors.fill: parent
            clip: true
            model: App.favoriteList
            interactive: screen.dragIndex < 0
            activeFocusOnTab: true
            keyNavigationEnabled: true
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Accessible.role: Accessible.List
            Accessible.name: "Favorites"
            moveDisplaced: Transition {
                NumberAnimation { property: "y"; duration: 200; easing.type: Easing.OutCubic }
            }

            delegate: StationTile {
                id: row

                required property var station
                required property int index
                readonly property bool dragged: screen.dragIndex === row.index

                width: list.width
                stationRecord: station
                rowIndex: row.index
                z: dragged ? 2 : 1
                transform: Translate { y: row.dragged ? screen.dragOffset : 0 }
                background: Rectangle {
                    color: row.dragged ? Theme.raised : "transparent"
                }
                onTapped: App.play(station)
                onToastRequested: (text) => screen.toastRequested(text)
                onMoveRequested: (from, delta) => screen.move(from, from + delta)
                onDragStarted: (from) => { screen.dragOffset = 0; screen.dragIndex = from }
                onDragMoved: (dy) => screen.dragOffset = dy
                onDragEnded: {
                    const from = screen.dragIndex
                    const to = screen.dropIndex
                    screen.dragIndex = -1
                    screen.dragOffset = 0
                    screen.move(from, to)
                }
            }

            // Where the dragged row will land.
            Rectangle {
                objectName: "dropMarker"
                visible: screen.dragIndex >= 0 && screen.dropIndex !== screen.dragIndex
                parent: list.contentItem
                z: 3
                width: list.width
                height: 2
                color: Theme.primary
                y: screen.dropIndex > screen.dragIndex ? (screen.dropIndex + 1) * 72 - 1 : screen.dropIndex * 72 - 1
            }
        }
    }
}
