import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// Playback and desktop options, clearing the favourites, and about the app.
Item {
    id: screen

    signal toastRequested(string text, int duration)

    readonly property var settings: App.settings.state
    // The system's own words for the desktop options.
    readonly property bool onWindows: App.onWindows

    objectName: "settingsScreen"

    Rectangle {
        anchors.fill: parent
        color: Theme.background
    }

    TabHeader {
        id: header

        width: parent.width
        title: "Settings"
    }

    ListView {
        id: list

        objectName: "settingsView"
        anchors.top: header.bottom
        anchors.bottom: parent.bottom
        width: parent.width
        clip: true
        // A short fixed list: every row stays made, so Tab reaches each.
        cacheBuffer: 2000
        activeFocusOnTab: false
        Accessible.role: Accessible.List
        Accessible.name: "Settings"

        model: ObjectModel {
            SectionHeader { text: "Playback" }
            SettingsSwitch {
                objectName: "playOnStartRow"
                title: "Play on start"
                subtitle: "Automatically play last station when app starts"
                value: screen.settings.playOnStart
                onChangeRequested: (value) => App.settings.setPlayOnStart(value)
            }
            Divider {}
            SectionHeader { text: screen.onWindows ? "Windows" : "Desktop" }
            SettingsSwitch {
                objectName: "autostartRow"
                title: screen.onWindows ? "Start with Windows" : "Start at login"
                subtitle: screen.onWindows ? "Launch app when Windows starts" : "Launch app when you log in"
                value: screen.settings.autostart
                onChangeRequested: (value) => App.settings.setAutostart(value)
            }
            SettingsSwitch {
                objectName: "minimizeToTrayRow"
                title: "Minimize to tray"
                subtitle: "Minimize to system tray instead of taskbar"
                value: screen.settings.minimizeToTray
                onChangeRequested: (value) => App.settings.setMinimizeToTray(value)
            }
            SettingsSwitch {
                objectName: "closeToTrayRow"
                title: "Close to tray"
                subtitle: "Minimize to tray when closing window"
                value: screen.settings.closeToTray
                onChangeRequested: (value) => App.settings.setCloseToTray(value)
            }
            Divider {}
            SectionHeader { text: "Data" }
            SettingsRow {
                objectName: "clearFavoritesRow"
                kind: "action"
                title: "Clear favorites"
                subtitle: "Remove all favorite stations"
                onClicked: confirm.open()
            }
            Divider {}
            SectionHeader { text: "About" }
            SettingsRow {
                kind: "info"
                title: "Version"
                trailing: "1.0.0"
            }
            SettingsRow {
                objectName: "serverRow"
                kind: "info"
                title: "Server"
                trailing: App.baseUrl
            }
            SettingsRow {
                objectName: "madeByRow"
                kind: "link"
                title: "Made by"
                trailing: "Tavuro"
                onClicked: App.openWebsite()
            }
        }
    }

    component SectionHeader: Text {
        width: ListView.view ? ListView.view.width : implicitWidth
        leftPadding: 16
        rightPadding: 16
        topPadding: 16
        bottomPadding: 8
        color: Theme.primary
        font.pixelSize: 14
        font.weight: Font.Medium
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }

    component Divider: Rectangle {
        width: ListView.view ? ListView.view.width : 0
        height: 1
        color: Theme.raised
    }

    // The confirmation: a plain popup with its column, so that the wrapped
    // text sizes it once rather than in a loop.
    Popup {
        id: confirm

        readonly property string title: "Clear favorites?"

        objectName: "clearDialog"
        parent: Overlay.overlay
        x: parent ? Math.round((parent.width - width) / 2) : 0
        y: parent ? Math.round((parent.height - height) / 2) : 0
        width: Math.min(parent ? parent.width - 48 : 320, 360)
        padding: 24
        bottomPadding: 16
        modal: true
        focus: true
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

        background: Rectangle {
            color: Theme.surface
            radius: 28
        }

        contentItem: Column {
            spacing: 16

            Text {
                width: parent.width
                text: confirm.title
                color: Theme.text
                font.pixelSize: 22
                wrapMode: Text.Wrap
                Accessible.role: Accessible.Heading
                Accessible.name: text
            }
            Text {
                width: parent.width
                text: "This will remove all stations from your favorites list. This action cannot be undone."
                color: Theme.secondaryText
                font.pixelSize: 14
                wrapMode: Text.Wrap
            }
            Row {
                anchors.right: parent.right
                spacing: 8

                Button {
                    id: cancelButton

                    objectName: "cancelButton"
                    flat: true
                    text: "Cancel"
                    font.capitalization: Font.MixedCase
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: confirm.close()

                    FocusRing { radius: 8 }
                }
                Button {
                    id: clearButton

                    objectName: "confirmClearButton"
                    flat: true
                    text: "Clear"
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.error
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()
                    onClicked: {
                        App.favorites.clearAll()
                        confirm.close()
                        screen.toastRequested("Favorites cleared", 4000)
                    }

                    FocusRing { radius: 8 }
                }
            }
        }
    }
}
