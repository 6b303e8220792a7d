import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavuro

// The main screen: three tabs over the credit line, the mini player and the
// tab bar. All tabs are built at once and keep their state.
Page {
    id: home

    property int selectedTab: 0
    property bool navigationRegistered: false
    // Cleared when the screen goes away, so late answers are dropped.
    property bool mounted: true

    Component.onDestruction: home.mounted = false

    // The tab and where each tab was, for a window shown again after its
    // process ended; restoreScreen() takes it back.
    function screenState() {
        return { tab: selectedTab, stations: stationsTab.scrollState(), favorites: favoritesTab.screenState(),
                 settings: settingsTab.scrollState() }
    }
    // Set when the screen began where the last window left it.
    property bool restored: false
    function restoreScreen(state) {
        restored = true
        selectedTab = Math.max(0, Math.min(2, state.tab || 0))
        stationsTab.restoreScroll(state.stations)
        if (state.favorites)
            favoritesTab.restoreScreen(state.favorites)
        settingsTab.restoreScroll(state.settings)
    }

    // The player is a pane beside this screen: no mini player.
    property bool playerBeside: false

    signal openSearch
    signal openPlayer
    signal openLicences
    signal toastRequested(string text, int duration)

    objectName: "homeScreen"
    Accessible.name: qsTr("Radio Stations")
    background: Rectangle { color: Theme.background }

    // Messages float above the credit line, the mini player and the tabs.
    readonly property real messageInset: height - bottomArea.y

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: home.selectedTab

            // All three are built in the first frame: the favourites start
            // loading and the settings are read at once.
            StationsTab {
                id: stationsTab

                onOpenSearch: home.openSearch()
                onToastRequested: (text) => home.toastRequested(text, 2000)
            }
            FavoritesScreen {
                id: favoritesTab

                onToastRequested: (text, duration) => home.toastRequested(text, duration)
            }
            SettingsScreen {
                id: settingsTab

                onToastRequested: (text, duration) => home.toastRequested(text, duration)
                onOpenLicences: home.openLicences()
            }
        }

        CreditLine {
            id: bottomArea

            Layout.fillWidth: true
        }

        MiniPlayer {
            Layout.fillWidth: true
            wanted: !home.playerBeside
            onTapped: home.openPlayer()
        }

        BottomNavigationBar {
            Layout.fillWidth: true
            currentIndex: home.selectedTab
            onSelected: (index) => home.selectedTab = index
        }
    }

    // A play that failed after its last attempt is said in words a listener
    // understands; the technical reason is in the log.
    property string lastPlayback: "idle"
    Connections {
        target: App.player
        function onStateChanged() {
            const now = App.player.state.playbackState
            if (now === "error" && home.lastPlayback !== "error")
                home.toastRequested(App.player.unavailable || qsTr("This station is not reachable right now"), 4000)
            home.lastPlayback = now
        }
    }

    // Just after the screen's first frame: the first page, auto-play, the
    // hand-over. Made behind the splash, the screen waits to be shown (and,
    // made a little at a time, to be placed in its stack at all: until then
    // it has no parent to be hidden by).
    property bool firstShown: false
    Timer {
        interval: 0
        running: home.visible && home.parent !== null && !home.firstShown
        onTriggered: {
            home.firstShown = true
            // Everything but the sound still works; say so once, at start.
            if (App.player.unavailable)
                home.toastRequested(App.player.unavailable, 8000)
            // A window shown again begins with the list the last one had.
            if (!home.restored || App.stations.state.count === 0)
                App.stations.requestRefresh()
            home.checkAutoPlay()
            home.setupNavigationCallbacks()
        }
    }

    Timer {
        id: autoPlayDelay

        interval: 500
        onTriggered: home.autoPlayAfterDelay()
    }

    function checkAutoPlay() {
        // Once per run: a home screen made afresh leaves the player as it is.
        App.settings.claimPlayOnStart()
    }

    Connections {
        target: App.settings

        function onPlayOnStartClaimed(granted) {
            if (granted)
                autoPlayDelay.start()
            else
                App.log("[AutoPlay] Already done in this run")
        }
    }

    function autoPlayAfterDelay() {
        const settings = App.settings.state
        App.log("[AutoPlay] playOnStart: " + settings.playOnStart + ", lastStationId: "
                + (settings.hasLastStation ? settings.lastStationId : "null"))
        if (!settings.playOnStart)
            return
        if (!settings.hasLastStation) {
            App.log("[AutoPlay] No last station saved")
            return
        }
        App.log("[AutoPlay] Fetching station " + settings.lastStationId)
        App.stationById(settings.lastStationId).then(function(station) {
            if (!station || !home.mounted) {
                App.log("[AutoPlay] Station not found or widget unmounted")
                return
            }
            App.log("[AutoPlay] Playing station: " + station.name)
            App.player.requestPlay(station)
        })
    }

    function setupNavigationCallbacks() {
        if (navigationRegistered)
            return
        navigationRegistered = true
        App.registerNavigation()
        App.log("[HomeScreen] Navigation callbacks registered for MPRIS")
    }
}
