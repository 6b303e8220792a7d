import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// Playback and desktop options, clearing the favourites, and about the app.
Item {
    id: screen

    signal toastRequested(string text, int duration)
    signal openLicences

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
        title: qsTr("Settings")
    }

    function scrollState() { return list.contentY }
    function restoreScroll(y) { Scroll.restore(list, y) }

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
        Accessible.name: qsTr("Settings")

        Keys.onPressed: (event) => ListKeys.moveFocus(list, event)

        FocusScroller { flickable: list }

        model: ObjectModel {
            SectionHeader { text: qsTr("Playback") }
            SettingsSwitch {
                objectName: "playOnStartRow"
                title: qsTr("Play on start")
                subtitle: qsTr("Automatically play last station when app starts")
                setting: "playOnStart"
            }
            SettingsSwitch {
                objectName: "evenLoudnessRow"
                title: qsTr("Even out loudness")
                subtitle: qsTr("Play every station at the same loudness")
                setting: "evenLoudness"
            }
            SoundOutputRow { objectName: "soundOutputRow" }
            RecordingsFolderRow { objectName: "recordingsFolderRow" }
            SettingsSwitch {
                objectName: "keepAwakeRow"
                title: qsTr("Keep the computer awake while playing")
                subtitle: qsTr("The computer does not go to sleep while a station plays")
                setting: "keepAwake"
            }
            SettingsSwitch {
                objectName: "songNotificationsRow"
                title: qsTr("Song notifications")
                subtitle: qsTr("Show each new song while the window is in the background")
                setting: "songNotifications"
            }
            Divider {}
            SectionHeader { text: screen.onWindows ? qsTr("Windows") : qsTr("Desktop") }
            SettingsSwitch {
                objectName: "autostartRow"
                title: screen.onWindows ? qsTr("Start with Windows") : qsTr("Start at login")
                subtitle: screen.onWindows ? qsTr("Launch app when Windows starts") : qsTr("Launch app when you log in")
                setting: "autostart"
            }
            SettingsSwitch {
                objectName: "minimizeToTrayRow"
                title: qsTr("Minimize to tray")
                subtitle: qsTr("Minimize to system tray instead of taskbar")
                setting: "minimizeToTray"
            }
            SettingsSwitch {
                objectName: "closeToTrayRow"
                title: qsTr("Close to tray")
                subtitle: qsTr("Minimize to tray when closing window")
                setting: "closeToTray"
            }
            Divider {}
            SectionHeader { text: qsTr("Data") }
            SettingsRow {
                objectName: "clearFavoritesRow"
                kind: "action"
                title: qsTr("Clear favorites")
                subtitle: qsTr("Remove all favorite stations")
                onClicked: confirm.open()
            }
            Divider {}
            SectionHeader { text: qsTr("About") }
            SettingsRow {
                kind: "info"
                title: qsTr("Version")
                trailing: "1.0.0"
            }
            SettingsRow {
                objectName: "serverRow"
                kind: "info"
                title: qsTr("Server")
                trailing: App.baseUrl
            }
            SettingsRow {
                objectName: "madeByRow"
                kind: "link"
                title: qsTr("Made by")
                trailing: "Tavuro"
                onClicked: App.openWebsite()
            }
            SettingsRow {
                objectName: "licencesRow"
                kind: "page"
                title: qsTr("Open-source licences")
                subtitle: qsTr("The software this app is built with, and its licences")
                onClicked: screen.openLicences()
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
        textFormat: Text.PlainText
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
        title: qsTr("Clear favorites?")
        text: qsTr("This will remove all stations from your favorites list. This action cannot be undone.")
        confirmText: qsTr("Clear")
        confirmName: "confirmClearButton"
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        onAccepted: {
            App.favorites.requestClearAllFavorites()
            screen.toastRequested(qsTr("Favorites cleared"), 4000)
        }
    }
}
