import QtQuick
import QtTest
import Tavuro

// The app's page stack driven from the keyboard alone, with the real App:
// Ctrl+F, Escape, Alt+Left and Back, Space, the media keys, the tabs, and a
// search whose chosen result plays.
TestCase {
    id: test

    name: "Keyboard"
    width: 400
    height: 700
    visible: true
    when: windowShown

    Component {
        id: routerComponent

        Router {
            width: 400
            height: 700
        }
    }

    function makeRouter() {
        const router = createTemporaryObject(routerComponent, test)
        router.forceActiveFocus()
        // The home screen reloads the first page as it starts; its rows are
        // made anew when that page is in.
        wait(50)
        tryVerify(() => App.stations.state.count > 0 && !App.stations.state.isLoading, 5000)
        return router
    }

    function waitIdle(router) {
        tryVerify(() => !router.busy, 2000)
    }

    function test_ctrlFOpensSearchAndEscapeClosesIt_data() {
        return [
            { tag: "Escape", key: Qt.Key_Escape, modifiers: Qt.NoModifier },
            { tag: "Alt+Left", key: Qt.Key_Left, modifiers: Qt.AltModifier },
            { tag: "Back", key: Qt.Key_Back, modifiers: Qt.NoModifier }
        ]
    }

    function test_ctrlFOpensSearchAndEscapeClosesIt(data) {
        const router = makeRouter()
        keyClick(Qt.Key_F, Qt.ControlModifier)
        waitIdle(router)
        compare(router.depth, 2)
        compare(router.currentItem.objectName, "searchScreen")
        tryVerify(() => findChild(router.currentItem, "searchField").activeFocus)
        keyClick(data.key, data.modifiers)
        waitIdle(router)
        compare(router.depth, 1)
    }

    function test_searchTypeChooseAndHear() {
        const router = makeRouter()
        keyClick(Qt.Key_F, Qt.ControlModifier)
        waitIdle(router)
        const search = router.currentItem
        tryVerify(() => findChild(search, "searchField").activeFocus)
        for (const c of "AAC")
            keyClick(c)
        tryCompare(search, "mode", "results", 3000)
        keyClick(Qt.Key_Down)
        keyClick(Qt.Key_Return)
        tryVerify(() => App.player.state.station.name === "Radio AAC", 3000)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        waitIdle(router)
        compare(router.depth, 1, "choosing a result went back home")
    }

    // A window made afresh (its process ended in the tray) is given what the
    // last one showed, and shows it at once: the tab, the list where it was
    // scrolled, search with its text and its results, asking nothing again.
    function test_theScreensComeBackAsTheyWere() {
        const before = makeRouter()
        const list = findChild(before, "stationsView")
        list.contentY = 500
        before.get(0).selectedTab = 2
        before.get(0).selectedTab = 0
        keyClick(Qt.Key_F, Qt.ControlModifier)
        waitIdle(before)
        const search = before.currentItem
        tryVerify(() => findChild(search, "searchField").activeFocus)
        for (const c of "Radio")
            keyClick(c)
        tryCompare(search, "mode", "results", 3000)
        const found = search.results.length
        const state = before.screenState()
        before.destroy()
        wait(0)

        const after = createTemporaryObject(routerComponent, test)
        after.restoreScreen(state)
        compare(after.depth, 2, "search is open again")
        const again = after.currentItem
        compare(again.objectName, "searchScreen")
        compare(findChild(again, "searchField").text, "Radio")
        // Shown from what was kept: no new search is under way.
        compare(again.mode, "results")
        compare(again.results.length, found)
        compare(findChild(after.get(0), "stationsView").contentY, 500)

        const tabs = { tab: 1, stations: 0 }
        after.restoreScreen({ home: tabs, pages: [] })
        compare(after.get(0).selectedTab, 1, "the tab comes back")

        // A station's form, half typed, comes back open with its text.
        const favorites = findChild(after.get(0), "favoritesScreen")
        const form = findChild(favorites, "ownStationForm")
        form.openForNew()
        tryVerify(() => form.opened)
        findChild(form, "ownNameField").text = "Kitchen radio"
        findChild(form, "ownAddressField").text = "http://127.0.0.1:1/half"
        const typed = after.screenState()
        form.close()
        tryVerify(() => !form.opened)
        after.destroy()
        wait(0)
        const third = createTemporaryObject(routerComponent, test)
        third.restoreScreen(typed)
        const reopened = findChild(findChild(third.get(0), "favoritesScreen"), "ownStationForm")
        tryVerify(() => reopened.opened)
        compare(findChild(reopened, "ownNameField").text, "Kitchen radio")
        compare(findChild(reopened, "ownAddressField").text, "http://127.0.0.1:1/half")
        reopened.close()
    }

    function test_spaceTogglesPlayUnlessATextFieldHasTheFocus() {
        const router = makeRouter()
        let station = null
        App.stationById(1000).then((s) => station = s)
        tryVerify(() => station !== null)
        App.player.requestPlay(station)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        router.currentItem.forceActiveFocus()
        keyClick(Qt.Key_Space)
        tryCompare(App.player.state, "playbackState", "paused", 3000)
        keyClick(Qt.Key_Space)
        tryCompare(App.player.state, "playbackState", "playing", 3000)

        keyClick(Qt.Key_F, Qt.ControlModifier)
        waitIdle(router)
        tryVerify(() => findChild(router.currentItem, "searchField").activeFocus)
        keyClick(Qt.Key_Space)
        wait(200)
        compare(App.player.state.playbackState, "playing", "the field took the space")
        compare(findChild(router.currentItem, "searchField").text, " ")
    }

    // Ctrl+R records the station playing into the chosen folder, from the
    // real stream of the catalogue server, and stops; the mini player's
    // button says which it will do.
    function test_ctrlRRecordsThePlayingStation() {
        App.settings.requestApply("recordingsFolder", Disk.recordingsFolder())
        tryCompare(App.recorder, "folder", Disk.recordingsFolder(), 3000)
        const router = makeRouter()
        let station = null
        App.stationById(1000).then((s) => station = s)
        tryVerify(() => station !== null)
        App.player.requestPlay(station)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        const button = findChild(router, "miniRecordButton")
        compare(button.Accessible.name, "Record")
        router.currentItem.forceActiveFocus()
        keyClick(Qt.Key_R, Qt.ControlModifier)
        verify(App.recorder.recording)
        compare(button.Accessible.name, "Stop recording")
        tryVerify(() => App.recorder.songFile !== "", 10000)
        keyClick(Qt.Key_R, Qt.ControlModifier)
        verify(!App.recorder.recording)
        compare(button.Accessible.name, "Record")
        const files = Disk.recordings()
        compare(files.length, 1)
        verify(files[0].endsWith(" (partial).mp3"), files[0])
    }

    function test_mediaKeys() {
        const router = makeRouter()
        const keyClick = (key) => KeyPresser.click(router, key)
        let station = null
        App.stationById(1001).then((s) => station = s)
        tryVerify(() => station !== null)
        App.player.requestPlay(station)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        keyClick(Qt.Key_MediaPause)
        tryCompare(App.player.state, "playbackState", "paused", 3000)
        keyClick(Qt.Key_MediaPlay)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        keyClick(Qt.Key_MediaTogglePlayPause)
        tryCompare(App.player.state, "playbackState", "paused", 3000)
        keyClick(Qt.Key_MediaStop)
        tryVerify(() => App.player.state.playbackState === "stopped" || App.player.state.playbackState === "idle", 3000)
        keyClick(Qt.Key_MediaPlay)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
    }

    function test_tabsMoveWithTheArrowKeys() {
        const router = makeRouter()
        const home = router.currentItem
        const stationsTab = findChild(home, "tabStations")
        stationsTab.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Right)
        compare(home.selectedTab, 1)
        verify(findChild(home, "tabFavorites").activeFocus)
        keyClick(Qt.Key_Right)
        compare(home.selectedTab, 2)
        keyClick(Qt.Key_Right)
        compare(home.selectedTab, 0, "wraps around")
        keyClick(Qt.Key_Left)
        compare(home.selectedTab, 2)
    }

    function test_miniPlayerOpensThePlayerAndEscapeClosesIt() {
        const router = makeRouter()
        let station = null
        App.stationById(1002).then((s) => station = s)
        tryVerify(() => station !== null)
        App.player.requestPlay(station)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        const mini = findChild(router.currentItem, "miniPlayerStation")
        tryVerify(() => mini.visible)
        mini.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        waitIdle(router)
        compare(router.currentItem.objectName, "playerScreen")
        // Tab reaches the play button, Space pauses.
        const playPause = findChild(router.currentItem, "playPauseButton")
        for (let i = 0; i < 12 && !playPause.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(playPause.activeFocus, "Tab reached the play button")
        keyClick(Qt.Key_Space)
        tryCompare(App.player.state, "playbackState", "paused", 3000)
        keyClick(Qt.Key_Escape)
        waitIdle(router)
        compare(router.depth, 1)
    }

    // Player screen → Tab to the history button → Enter opens the history;
    // Enter on a row copies it; Right and Enter in the recent stations play
    // the one before; the clear button asks, Enter on Clear empties both;
    // The first rows of the lists, as the screens read them: from the model.
    function firstRecentId() {
        const station = App.recentStations.data(App.recentStations.index(0, 0), Qt.UserRole + 1)
        return station ? station.id : -1
    }

    function firstSongText() {
        return App.history.data(App.history.index(0, 0), Qt.UserRole + 1)
    }

    // Escape goes back to the player, and again to the home screen.
    function test_historyByKeyboard() {
        const router = makeRouter()
        let station = null
        let before = null
        App.stationById(1000).then((s) => station = s)
        App.stationById(1001).then((s) => before = s)
        tryVerify(() => station !== null && before !== null)
        App.player.requestPlay(before)
        tryVerify(() => App.recentStations.count > 0 && firstRecentId() === 1001, 3000)
        App.player.requestPlay(station)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        StreamTitles.say("Ivo Kralj - Đurđica")
        tryVerify(() => App.history.count > 0 && firstSongText() === "Ivo Kralj - Đurđica", 3000)
        router.openPlayer()
        waitIdle(router)
        const historyButton = findChild(router.currentItem, "historyButton")
        for (let i = 0; i < 12 && !historyButton.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(historyButton.activeFocus, "Tab reached the history button")
        keyClick(Qt.Key_Return)
        waitIdle(router)
        const screen = router.currentItem
        compare(screen.objectName, "historyScreen")
        const list = findChild(screen, "historyList")
        tryVerify(() => list.activeFocus, 2000, "the list has the keyboard")
        list.currentIndex = 0
        compare(list.currentItem.Accessible.name.indexOf("Đurđica by Ivo Kralj, on " + station.name), 0)

        watch(router, "toastRequested")
        keyClick(Qt.Key_Return)
        compare(toasts.count, 1)
        compare(toasts.signalArguments[0][0], "Copied to clipboard")

        const recent = findChild(screen, "recentStationsList")
        verify(recent.visible)
        keyClick(Qt.Key_Tab, Qt.ShiftModifier)
        verify(recent.activeFocus, "Shift+Tab went from the songs to the stations")
        compare(recent.currentItem.Accessible.name, station.name + ", current station")
        keyClick(Qt.Key_Right)
        compare(recent.currentIndex, 1)
        keyClick(Qt.Key_Return)
        tryVerify(() => App.player.state.station.id === 1001, 3000)
        tryVerify(() => firstRecentId() === 1001, 3000, "it went first")

        const clear = findChild(screen, "clearHistoryButton")
        clear.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        const dialog = findChild(screen, "clearHistoryDialog")
        tryVerify(() => dialog.opened)
        keyClick(Qt.Key_Tab) // from Cancel to Clear
        keyClick(Qt.Key_Return)
        tryCompare(App.history, "count", 0)
        compare(App.recentStations.count, 0)
        verify(findChild(screen, "emptyHistory").visible)
        tryVerify(() => !dialog.visible)

        keyClick(Qt.Key_Escape)
        waitIdle(router)
        compare(router.currentItem.objectName, "playerScreen")
        keyClick(Qt.Key_Escape)
        waitIdle(router)
        compare(router.depth, 1)
    }

    // Settings → the licences row → Enter opens the notices the build packed
    // into the program; the keys scroll them; Escape goes back to the row.
    function test_licencesByKeyboard() {
        const router = makeRouter()
        const home = router.currentItem
        home.selectedTab = 2
        const row = findChild(home, "licencesRow")
        row.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        waitIdle(router)
        const screen = router.currentItem
        compare(screen.objectName, "licencesScreen")
        const text = findChild(screen, "licencesText")
        tryVerify(() => text.activeFocus, 2000, "the text has the keyboard")
        // Every build packs the icon font, and its licence's whole text.
        const shown = text.model.join("\n")
        verify(shown.indexOf("Material Icons font") >= 0, "the font's notice is shown")
        verify(shown.indexOf("Apache License") >= 0, "the licence's text is shown")
        keyClick(Qt.Key_PageDown)
        verify(text.contentY > text.originY, "Page Down scrolls")
        keyClick(Qt.Key_End)
        tryVerify(() => text.atYEnd, 2000, "End goes to the end")
        keyClick(Qt.Key_Home)
        tryVerify(() => text.atYBeginning, 2000, "Home goes back to the beginning")
        keyClick(Qt.Key_Escape)
        waitIdle(router)
        compare(router.depth, 1)
        tryVerify(() => row.activeFocus, 2000, "the row has the keyboard back")
    }

    // Each page leaves the way it came in: the history glides out, then the
    // player beneath it slides down.
    function test_eachPageLeavesTheWayItCame() {
        const router = makeRouter()
        let station = null
        App.stationById(1001).then((s) => station = s)
        tryVerify(() => station !== null)
        App.player.requestPlay(station)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        router.openPlayer()
        waitIdle(router)
        compare(router.route, "slideUp")
        mouseClick(findChild(router.currentItem, "historyButton"))
        waitIdle(router)
        compare(router.currentItem.objectName, "historyScreen")
        compare(router.route, "default")
        router.closePage()
        compare(router.route, "default")
        waitIdle(router)
        router.closePage()
        compare(router.route, "slideUp")
        waitIdle(router)
        compare(router.depth, 1)
    }

    SignalSpy { id: toasts }
    function watch(target, signalName) {
        toasts.signalName = ""
        toasts.target = target
        toasts.signalName = signalName
        toasts.clear()
    }

    function test_rowButtonsAreReachedWithTheArrows() {
        const router = makeRouter()
        const view = findChild(router.currentItem, "stationsView")
        tryVerify(() => view.visible && view.count > 0)
        view.forceActiveFocus(Qt.TabFocusReason)
        tryVerify(() => view.currentItem !== null)
        const first = view.currentItem
        verify(first.activeFocus)
        keyClick(Qt.Key_Right)
        const vote = findChild(first, "voteButton")
        const copy = findChild(first, "copyLinkButton")
        verify(vote.activeFocus || copy.activeFocus, "Right went into the row")
        keyClick(Qt.Key_Right)
        keyClick(Qt.Key_Right)
        verify(findChild(first, "favoriteButton").activeFocus)
        compare(findChild(first, "favoriteButton").Accessible.name.indexOf("favorites") > 0, true)
        keyClick(Qt.Key_Down)
        compare(view.currentIndex, 1, "Down goes on to the next row")
    }
}
