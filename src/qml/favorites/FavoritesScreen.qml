import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// The favourite stations in the user's order: play by a click, reorder by
// the drag handle or by Ctrl+Up and Ctrl+Down. A new order shows once the
// favourites have been reloaded in it. Below them, on the same page and
// scrolled with them, the stations of the listener's own, each with its
// mark; the menu adds one, and exports and imports playlists.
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
        if (back === ownPart.list && ownPart.list.count > 0)
            ownPart.list.forceActiveFocus(Qt.OtherFocusReason)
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
        title: qsTr("Favorites")

        IconButton {
            id: menuButton

            objectName: "favoritesMenuButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            y: 40
            iconName: "more_vert"
            iconColor: Theme.text
            accessibleName: qsTr("Stations of your own and playlists")
            onClicked: favoritesMenu.open()

            Menu {
                id: favoritesMenu

                objectName: "favoritesMenu"
                y: menuButton.height
                x: menuButton.width - width

                MenuItem {
                    objectName: "addOwnItem"
                    text: qsTr("Add a station…")
                    onTriggered: ownForm.openForNew()
                }
                MenuItem {
                    objectName: "importItem"
                    text: qsTr("Import playlist…")
                    onTriggered: App.ownStationsController.importPlaylist()
                }
                MenuItem {
                    objectName: "exportItem"
                    text: qsTr("Export playlist…")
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
                text: qsTr("Offline: this list may be out of date")
                textFormat: Text.PlainText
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

        FavoritesPlaceholder {
            anchors.fill: parent
            mode: screen.mode
            error: screen.favoritesState.error
            onAddOwnRequested: ownForm.openForNew()
        }

        // One page of two sections, the favourites and then the stations of
        // one's own, scrolled as one.
        Flickable {
            id: page

            objectName: "favoritesScroll"
            visible: screen.mode === "list"
            anchors.fill: parent
            clip: true
            contentHeight: sections.height
            interactive: list.dragIndex < 0
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            Column {
                id: sections

                width: page.width

                FavoriteRows {
                    id: list

                    width: parent.width
                    viewport: page
                    mode: screen.favoritesMode
                    error: screen.favoritesState.error
                    onToastRequested: (text) => screen.toastRequested(text, 2000)
                    onMoveRequested: (from, to) => screen.move(from, to)
                }
                OwnStationsSection {
                    id: ownPart

                    width: parent.width
                    viewport: page
                    belowFavorites: screen.count > 0
                    onAddRequested: ownForm.openForNew()
                    onEditRequested: (stationId, name, url) => {
                        screen.focusAfterDialog = ownPart.list
                        ownForm.openForEdit(stationId, name, url)
                    }
                    onRemoveRequested: (stationId, name) => {
                        screen.focusAfterDialog = ownPart.list
                        removeConfirm.stationId = stationId
                        removeConfirm.stationName = name
                        removeConfirm.open()
                    }
                }
            }

            FocusScroller { flickable: page }
        }
    }

    // Where the page was scrolled, and the form for a station of one's own
    // with what was typed in it, should it be open.
    function screenState() {
        return { y: page.contentY, form: ownForm.opened ? ownForm.formState() : null }
    }
    function restoreScreen(state) {
        Scroll.restore(page, state.y)
        if (state.form)
            ownForm.restoreForm(state.form)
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
        title: qsTr("Remove %1?").arg(stationName)
        text: qsTr("Its name and address are removed from this computer.")
        confirmText: qsTr("Remove")
        cancelName: "keepOwnButton"
        confirmName: "confirmRemoveOwnButton"
        onClosed: screen.restoreFocus()
        onAccepted: App.ownStationsController.requestRemove(stationId)
    }

    Connections {
        target: App.ownStationsController

        function onRemoved(id) {
            if (id === removeConfirm.stationId)
                screen.toastRequested(qsTr("Removed %1").arg(removeConfirm.stationName), 2000)
        }
    }
}
