import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// Playback and desktop options, clearing the favourites, and about the app.
Item {
    id: screen

    signal toastRequested(string text, int duration)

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

        Keys.onPressed: (event) => ListKeys.moveFocus(list, event)

        FocusScroller { flickable: list }

        model: ObjectModel {
            SectionHeader { text: "Playback" }
            SettingsSwitch {
                objectName: "playOnStartRow"
                title: "Play on start"
                subtitle: "Automatically play last station when app starts"
                setting: "playOnStart"
            }
            SettingsSwitch {
                objectName: "evenLoudnessRow"
                title: "Even out loudness"
                subtitle: "Play every station at the same loudness"
                setting: "evenLoudness"
            }
            SoundOutputRow { objectName: "soundOutputRow" }
            RecordingsFolderRow { objectName: "recordingsFolderRow" }
            SettingsSwitch {
                objectName: "keepAwakeRow"
                title: "Keep the computer awake while playing"
                subtitle: "The computer does not go to sleep while a station plays"
                setting: "keepAwake"
            }
            SettingsSwitch {
                objectName: "songNotificationsRow"
                title: "Song notifications"
                subtitle: "Show each new song while the window is in the background"
                setting: "songNotifications"
            }
            Divider {}
            SectionHeader { text: screen.onWindows ? "Windows" : "Desktop" }
            SettingsSwitch {
                objectName: "autostartRow"
                title: screen.onWindows ? "Start with Windows" : "Start at login"
                subtitle: screen.onWindows ? "Launch app when Windows starts" : "Launch app when you log in"
                setting: "autostart"
            }
            SettingsSwitch {
                objectName: "minimizeToTrayRow"
                title: "Minimize to tray"
                subtitle: "Minimize to system tray instead of taskbar"
                setting: "minimizeToTray"
            }
            SettingsSwitch {
                objectName: "closeToTrayRow"
                title: "Close to tray"
                subtitle: "Minimize to tray when closing window"
                setting: "closeToTray"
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

    ConfirmDialog {
        id: confirm

        objectName: "clearDialog"
        title: "Clear favorites?"
        text: "This will remove all stations from your favorites list. This action cannot be undone."
        confirmText: "Clear"
        confirmName: "confirmClearButton"
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onAccepted: {
            App.favorites.requestClearAllFavorites()
            screen.toastRequested("Favorites cleared", 4000)
        }
    }
}
