import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// The favourite stations in the user's order: play by a click, reorder by
// the drag handle or by Ctrl+Up and Ctrl+Down. A new order shows once the
// favourites have been reloaded in it. Below them, the stations of the
// listener's own, each with its mark; the menu adds one, and exports and
// imports playlists.
Item {
    id: screen

    signal toastRequested(string text, int duration)

    readonly property var favoritesState: App.favorites.state
    readonly property int count: App.favoriteList.count
    readonly property int ownCount: App.ownStations.count
    // "loading", "error", "empty" or "list"; with stations of one's own there
    // is always a list, and the favourites' state shows above them.
    readonly property string favoritesMode: favoritesState.isLoading && count === 0 ? "loading"
                                          : favoritesState.error !== "" && count === 0 ? "error"
                                          : count === 0 ? "empty" : "list"
    readonly property string mode: ownCount > 0 ? "list" : favoritesMode

    // The row being dragged, and where it would land.
    property int dragIndex: -1
    property real dragOffset: 0
    readonly property int dropIndex: dragIndex < 0 ? -1
                                   : Math.max(0, Math.min(count - 1, Math.round(dragIndex + dragOffset / Theme.rowHeight)))

    objectName: "favoritesScreen"

    function move(from, to) {
        App.favoriteList.moveRow(from, to)
    }

    // Where the focus goes back to when a dialog closes: the list of own
    // stations it was opened from, or else the menu.
    property Item focusAfterDialog: null
    function restoreFocus() {
        const back = focusAfterDialog
        focusAfterDialog = null
        if (back === ownList && ownList.count > 0)
            ownList.forceActiveFocus(Qt.OtherFocusReason)
        else
            menuButton.forceActiveFocus(Qt.OtherFocusReason)
    }

    Connections {
        target: App.ownStationsController
        function onPlaylistDone(message) { screen.toastRequested(message, 5000) }
    }

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    TabHeader {
        id: header

        width: parent.width
        title: "Favorites"

        IconButton {
            id: menuButton

            objectName: "favoritesMenuButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 40
            iconName: "more_vert"
            iconColor: Theme.text
            accessibleName: "Stations of your own and playlists"
            onClicked: favoritesMenu.open()

            Menu {
                id: favoritesMenu

                objectName: "favoritesMenu"
                y: menuButton.height
                x: menuButton.width - width

                MenuItem {
                    objectName: "addOwnItem"
                    text: "Add a station…"
                    onTriggered: ownForm.openForNew()
                }
                MenuItem {
                    objectName: "importItem"
                    text: "Import playlist…"
                    onTriggered: App.ownStationsController.importPlaylist()
                }
                MenuItem {
                    objectName: "exportItem"
                    text: "Export playlist…"
                    enabled: screen.count > 0 || screen.ownCount > 0
                    onTriggered: App.ownStationsController.exportPlaylist()
                }
            }
        }
    }

    // While the catalogue cannot be reached, the list is the one kept here.
    Rectangle {
        id: offlineNote

        objectName: "offlineNote"
        anchors.top: header.bottom
        width: parent.width
        height: visible ? 36 : 0
        visible: screen.favoritesState.offline && screen.favoritesMode === "list"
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
                onClicked: App.favorites.requestRefresh()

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
            Item { width: 1; height: 24 }
            Button {
                objectName: "addOwnButton"
                anchors.horizontalCenter: parent.horizontalCenter
                text: "Add a station of your own"
                font.capitalization: Font.MixedCase
                flat: true
                Material.foreground: Theme.primary
                onClicked: ownForm.openForNew()

                FocusRing { radius: 8 }
            }
        }

        ListView {
            id: list

            objectName: "favoritesView"
            visible: screen.mode === "list"
            width: parent.width
            height: ownPart.visible ? Math.min(ownPart.favoritesWanted, parent.height - ownPart.height) : parent.height
            clip: true
            model: App.favoriteList
            interactive: screen.dragIndex < 0
            activeFocusOnTab: true
            keyNavigationEnabled: true
            onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
            Accessible.role: Accessible.List
            Accessible.name: "Favorites"
            Keys.onPressed: (event) => ListKeys.handle(list, event)
            // The favourites' own state, when there are none to list above
            // the stations of one's own.
            header: Item {
                width: list.width
                height: screen.count === 0 ? 56 : 0
                visible: screen.count === 0

                Row {
                    anchors.left: parent.left
                    anchors.leftMargin: 16
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 8

                    Spinner {
                        visible: screen.favoritesMode === "loading"
                        anchors.verticalCenter: parent.verticalCenter
                        size: 20
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        width: list.width - 140
                        text: screen.favoritesMode === "loading" ? "Loading favorites…"
                            : screen.favoritesMode === "error" ? screen.favoritesState.error
                            : "No favorites yet: tap the heart icon on a station"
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
                        visible: screen.favoritesMode === "error"
                        anchors.verticalCenter: parent.verticalCenter
                        text: "Retry"
                        font.capitalization: Font.MixedCase
                        flat: true
                        onClicked: App.favorites.requestRefresh()

                        FocusRing { radius: 8 }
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
                readonly property bool dragged: screen.dragIndex === row.index

                width: list.width
                stationRecord: station
                rowIndex: row.index
                z: dragged ? 2 : 1
                transform: Translate { y: row.dragged ? screen.dragOffset : 0 }
                background: Rectangle {
                    color: row.dragged ? Theme.raised : "transparent"
                }
                onTapped: App.player.requestPlay(station)
                onToastRequested: (text) => screen.toastRequested(text, 2000)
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
                y: screen.dropIndex > screen.dragIndex ? (screen.dropIndex + 1) * Theme.rowHeight - 1 : screen.dropIndex * Theme.rowHeight - 1
            }
        }

        // The stations of the listener's own, below the favourites: all of
        // them when there is room, else as much as leaves the favourites half.
        Column {
            id: ownPart

            readonly property real wanted: (screen.ownCount > 0 ? ownHeading.height + ownList.contentHeight : 0)
                                           + addOwnInList.height + 8
            readonly property real favoritesWanted: list.contentHeight + (list.headerItem ? list.headerItem.height : 0)

            objectName: "ownSection"
            visible: screen.mode === "list"
            anchors.top: list.bottom
            width: parent.width
            height: !visible ? 0 : Math.min(wanted, Math.max(parent.height / 2, parent.height - favoritesWanted))

            Rectangle {
                width: parent.width
                height: 1
                visible: screen.ownCount > 0 && screen.count > 0
                color: Theme.raised
            }
            Text {
                id: ownHeading

                visible: screen.ownCount > 0
                x: 16
                height: visible ? 40 : 0
                verticalAlignment: Text.AlignVCenter
                text: "Your stations"
                color: Theme.secondaryText
                font.pixelSize: 14
                font.weight: Font.Medium
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            ListView {
                id: ownList

                objectName: "ownStationsView"
                width: parent.width
                height: Math.max(0, ownPart.height - ownHeading.height - addOwnInList.height - 8)
                clip: true
                model: App.ownStations
                activeFocusOnTab: count > 0
                keyNavigationEnabled: true
                // Coming back to the list lands on its row, not on the row's
                // button that had the focus last.
                onActiveFocusChanged: {
                    if (!activeFocus || count === 0)
                        return
                    if (currentIndex < 0)
                        currentIndex = 0
                    if (currentItem)
                        currentItem.forceActiveFocus(Qt.TabFocusReason)
                }
                Accessible.role: Accessible.List
                Accessible.name: "Your stations"
                Keys.onPressed: (event) => ListKeys.handle(ownList, event)

                delegate: OwnStationRow {
                    id: ownRow

                    required property var stationId
                    required property string url
                    required property int index

                    width: ownList.width
                    onEditRequested: {
                        ownList.currentIndex = index
                        screen.focusAfterDialog = ownList
                        ownForm.openForEdit(stationId, name, url)
                    }
                    onRemoveRequested: {
                        ownList.currentIndex = index
                        screen.focusAfterDialog = ownList
                        removeConfirm.stationId = stationId
                        removeConfirm.stationName = name
                        removeConfirm.open()
                    }
                }
            }
            Button {
                id: addOwnInList

                objectName: "addOwnInList"
                x: 8
                text: "Add a station of your own"
                font.capitalization: Font.MixedCase
                flat: true
                Material.foreground: Theme.primary
                onClicked: ownForm.openForNew()

                FocusRing { radius: 8 }
            }
        }
    }

    OwnStationDialog {
        id: ownForm

        onToastRequested: (text) => screen.toastRequested(text, 2500)
        onClosed: screen.restoreFocus()
    }

    ConfirmDialog {
        id: removeConfirm

        property real stationId: 0
        property string stationName

        objectName: "removeOwnDialog"
        title: "Remove " + stationName + "?"
        text: "Its name and address are removed from this computer."
        confirmText: "Remove"
        cancelName: "keepOwnButton"
        confirmName: "confirmRemoveOwnButton"
        onClosed: screen.restoreFocus()
        onAccepted: {
            const name = stationName
            if (App.ownStationsController.remove(stationId))
                screen.toastRequested("Removed " + name, 2000)
        }
    }
}
