import QtQuick
import QtQuick.Controls
import QtQml.Models
import QtTest
import Tavuro

// The player, search, favourites and settings screens against the real App
// and the in-process catalogue server: what each shows in each state, and
// that each action reaches the controller behind it.
TestCase {
    id: test

    name: "Screens"
    width: 400
    height: 700
    visible: true
    when: windowShown

    // The player screen lives in the page stack, as in the app.
    Component {
        id: playerComponent

        StackView {
            width: 400
            height: 700
            initialItem: PlayerScreen {}
        }
    }

    function makePlayer() {
        const stack = createTemporaryObject(playerComponent, test)
        tryVerify(() => stack.currentItem && stack.currentItem.shown)
        return stack.currentItem
    }
    Component { id: searchComponent; SearchScreen { width: 400; height: 700 } }
    Component { id: favoritesComponent; FavoritesScreen { width: 400; height: 700 } }
    Component { id: settingsComponent; SettingsScreen { width: 400; height: 700 } }

    SignalSpy { id: spy }
    SignalSpy { id: otherSpy }

    function station(id) {
        let found = null
        App.stationById(id).then((s) => found = s)
        tryVerify(() => found !== null, 3000, "station " + id)
        return found
    }

    function playAndWait(id) {
        const s = station(id)
        App.player.requestPlay(s)
        tryVerify(() => App.player.state.station.id === id && App.player.state.playbackState === "playing", 5000)
        return s
    }

    function setFavorites(ids) {
        App.favorites.requestClearAllFavorites()
        // Generous bounds: each toggle reloads the list from the server, and
        // a loaded machine may take seconds over several of them.
        tryVerify(() => App.favorites.state.favoriteIds.length === 0 && App.favoriteList.count === 0, 10000)
        for (const id of ids) {
            App.favorites.requestToggleFavorite(id)
            tryVerify(() => App.favorites.state.favoriteIds.indexOf(id) >= 0, 10000)
        }
        tryVerify(() => App.favoriteList.count === ids.length && !App.favorites.state.isLoading, 20000)
    }

    // Points a spy at a signal; the name is cleared first, so the old name is
    // never looked up on the new target.
    function watch(which, target, signalName) {
        which.signalName = ""
        which.target = target
        which.signalName = signalName
        which.clear()
    }

    function favoriteRowIds(view) {
        view.forceLayout()
        const ids = []
        for (let i = 0; i < view.count; ++i)
            ids.push(view.itemAtIndex(i).station.id)
        return ids
    }

    function listFavoriteIds() {
        const ids = []
        for (const id of App.favorites.state.favoriteIds)
            ids.push(id)
        return ids
    }

    // Player screen

    function test_playerShowsTheStationAndItsControlsWork() {
        const s = playAndWait(1000)
        const screen = makePlayer()
        compare(findChild(screen, "stationName").text, s.name)
        verify(findChild(screen, "closeButton").activeFocus, "the close button has the keyboard")

        const playPause = findChild(screen, "playPauseButton")
        compare(playPause.Accessible.name, "Pause")
        mouseClick(playPause)
        tryCompare(App.player.state, "playbackState", "paused")
        compare(playPause.Accessible.name, "Play")
        mouseClick(playPause)
        tryCompare(App.player.state, "playbackState", "playing")

        mouseClick(findChild(screen, "stopButton"))
        tryVerify(() => App.player.state.playbackState === "stopped" || App.player.state.playbackState === "idle")
        compare(App.player.state.station.id, s.id, "the stopped station stays")

        watch(spy, screen, "back")
        mouseClick(findChild(screen, "closeButton"))
        compare(spy.count, 1)
    }

    function test_muteButtonGoesToZeroAndBackToSeventy() {
        playAndWait(1001)
        App.player.requestSetVolume(0.45)
        tryCompare(App.player.state, "volume", 0.45)
        const screen = makePlayer()
        const mute = findChild(screen, "muteButton")
        compare(mute.iconName, "volume_up")
        mouseClick(mute)
        tryCompare(App.player.state, "volume", 0)
        compare(mute.iconName, "volume_off")
        mouseClick(mute)
        tryCompare(App.player.state, "volume", 0.7)
    }

    function test_playerTopBarActions() {
        const s = playAndWait(1002)
        App.favorites.requestClearAllFavorites()
        tryVerify(() => App.favorites.state.favoriteIds.length === 0)
        const screen = makePlayer()
        watch(spy, screen, "toastRequested")

        const favorite = findChild(screen, "favoriteButton")
        compare(favorite.accessibleName, "Add to favorites")
        mouseClick(favorite)
        tryVerify(() => App.favorites.state.favoriteIds.indexOf(s.id) >= 0)
        compare(favorite.accessibleName, "Remove from favorites")
        mouseClick(favorite)
        tryVerify(() => App.favorites.state.favoriteIds.indexOf(s.id) < 0)

        mouseClick(findChild(screen, "copyLinkButton"))
        compare(spy.signalArguments[0][0], "Link copied to clipboard!")

        const vote = findChild(screen, "voteButton")
        verify(vote.enabled)
        mouseClick(vote)
        tryCompare(spy, "count", 2, 5000)
        compare(spy.signalArguments[1][0], "Thanks for voting!")
        tryVerify(() => !vote.enabled)
        compare(vote.iconName, "thumb_up")
    }

    function test_titleLines() {
        const screen = makePlayer()
        const title = findChild(screen, "titleText")
        const artist = findChild(screen, "artistText")
        if (!App.player.state.hasMetadata) {
            compare(title.text, "Now Playing")
            verify(!artist.visible)
        } else {
            compare(title.text, App.player.state.metadata.hasTitle ? App.player.state.metadata.title : "Now Playing")
            compare(artist.visible, App.player.state.metadata.artist !== "")
        }
    }

    // A station the server has no title for shows what its stream says, in
    // the mini player and on the player screen, as it changes; a title from
    // the server replaces it.
    Component { id: miniComponent; MiniPlayer { width: 400 } }

    function test_streamTitleShowsWhenTheServerHasNone() {
        const s = playAndWait(1000)
        tryVerify(() => !App.player.state.hasMetadata || !App.player.state.metadata.hasTitle, 3000)
        const screen = makePlayer()
        const mini = createTemporaryObject(miniComponent, test)
        StreamTitles.say("Ana Perić - Kiša")
        tryCompare(findChild(screen, "titleText"), "text", "Kiša", 3000)
        compare(findChild(screen, "artistText").text, "Ana Perić")
        compare(findChild(mini, "miniPlayerTitle").text, "Ana Perić - Kiša")
        compare(findChild(mini, "miniPlayerStation").Accessible.name, "Now playing: Ana Perić - Kiša, " + s.name)

        StreamTitles.say("Jingle\nTavuro")
        tryCompare(findChild(screen, "titleText"), "text", "Jingle Tavuro", 3000)
        verify(!findChild(screen, "artistText").visible)

        // Another station, with a record: the server's title, not the stream's.
        playAndWait(1001)
        tryVerify(() => App.player.state.hasMetadata && App.player.state.metadata.hasTitle, 5000)
        const served = App.player.state.metadata.title
        StreamTitles.say("Somebody - Else")
        wait(100)
        compare(findChild(screen, "titleText").text, served)
    }

    // The player shows the stream as the player decodes it; until it knows,
    // the catalogue's bitrate.
    function test_streamFormatFromThePlayer() {
        const s = playAndWait(1001)
        const screen = makePlayer()
        const format = findChild(screen, "streamFormatText")
        StreamTitles.format("", 0)
        tryCompare(format, "text", s.bitrate > 0 ? s.bitrate + " kbps" : "", 3000)
        StreamTitles.format("aac", 0)
        tryCompare(format, "text", "AAC", 3000)
        StreamTitles.format("aac", 96)
        tryCompare(format, "text", "AAC \u00b7 96 kbps", 3000)
        compare(format.Accessible.name, "Stream: AAC \u00b7 96 kbps")
        StreamTitles.format("", 0)
    }

    // The app makes the player screen asynchronously, as here: the menu's
    // choices still come in the timer's order, and Cancel last.
    function test_sleepMenuKeepsItsOrderWhenMadeAsynchronously() {
        playAndWait(1001)
        const incubator = playerScreenComponent.incubateObject(test, { width: 400, height: 700 })
        tryVerify(() => incubator.status === Component.Ready, 5000)
        const screen = incubator.object
        const menu = findChild(screen, "sleepMenu")
        const texts = []
        for (let i = 0; i < menu.count; ++i)
            texts.push(menu.itemAt(i).text)
        compare(texts, ["15 minutes", "30 minutes", "45 minutes", "60 minutes", "90 minutes", "Cancel timer"])
        screen.destroy()
    }
    Component { id: playerScreenComponent; PlayerScreen {} }

    // The sleep timer from the player's menu: the time left shows, and the
    // menu cancels it.
    function test_sleepTimerFromThePlayerScreen() {
        playAndWait(1001)
        const screen = makePlayer()
        const button = findChild(screen, "sleepButton")
        const menu = findChild(screen, "sleepMenu")
        const line = findChild(screen, "sleepText")
        compare(line.opacity, 0)
        // The menu's items live in the overlay, not under the screen.
        compare(menu.count, 6)
        const cancel = menu.itemAt(5)
        compare(cancel.objectName, "sleepCancel")
        verify(!cancel.enabled)

        mouseClick(button)
        tryVerify(() => menu.opened)
        compare(menu.itemAt(0).text, "15 minutes")
        mouseClick(menu.itemAt(0))
        tryVerify(() => App.sleepTimer.active)
        compare(App.sleepTimer.minutes, 15)
        verify(line.text === "Stops in 15:00" || line.text === "Stops in 14:59", line.text)
        compare(line.opacity, 1)
        compare(button.accessibleName, "Sleep timer, " + line.text)
        tryVerify(() => !menu.visible)

        mouseClick(button)
        tryVerify(() => menu.opened)
        verify(cancel.enabled)
        mouseClick(cancel)
        tryVerify(() => !App.sleepTimer.active)
        compare(line.opacity, 0)
        compare(App.player.state.playbackState, "playing")
    }

    // Search screen

    function test_searchStartsWithThePromptAndTheFieldFocused() {
        const screen = createTemporaryObject(searchComponent, test)
        const field = findChild(screen, "searchField")
        tryVerify(() => field.activeFocus)
        compare(screen.mode, "prompt")
        verify(!findChild(screen, "clearButton").visible)
    }

    function test_typingSearchesEachTimeAndShowsTheAnswer() {
        const screen = createTemporaryObject(searchComponent, test)
        const field = findChild(screen, "searchField")
        tryVerify(() => field.activeFocus)
        keyClick("O")
        verify(screen.isLoading, "one letter searches at once")
        keyClick("p"); keyClick("u"); keyClick("s")
        tryCompare(screen, "mode", "results", 3000)
        compare(screen.results.length, 1)
        compare(screen.results[0].name, "Radio Opus")
        verify(findChild(screen, "clearButton").visible)

        keyClick(Qt.Key_Return)
        verify(screen.isLoading, "Enter searches again")
        tryCompare(screen, "mode", "results", 3000)

        mouseClick(findChild(screen, "clearButton"))
        compare(screen.mode, "prompt")
        compare(field.text, "")
        verify(!findChild(screen, "clearButton").visible)
    }

    function test_noMatchNamesTheText() {
        const screen = createTemporaryObject(searchComponent, test)
        tryVerify(() => findChild(screen, "searchField").activeFocus)
        keyClick("z"); keyClick("q"); keyClick("x")
        tryCompare(screen, "mode", "empty", 3000)
        compare(findChild(screen, "emptyText").text, "No stations found for \"zqx\"")
    }

    function test_blanksAreSearchedAsTyped() {
        const screen = createTemporaryObject(searchComponent, test)
        tryVerify(() => findChild(screen, "searchField").activeFocus)
        keyClick(Qt.Key_Space)
        compare(screen.pending, " ")
        verify(screen.isLoading)
        tryVerify(() => !screen.isLoading, 3000)
    }

    function test_anAnswerToATextTypedOverIsDropped() {
        const screen = createTemporaryObject(searchComponent, test)
        const field = findChild(screen, "searchField")
        tryVerify(() => field.activeFocus)
        keyClick("R")
        // Cleared before the answer for "R" is back: it must not land.
        mouseClick(findChild(screen, "clearButton"))
        wait(500)
        compare(screen.results.length, 0)
        compare(screen.mode, "prompt")
        verify(!screen.isLoading)
    }

    function test_choosingAResultHandsTheStationOn() {
        const screen = createTemporaryObject(searchComponent, test)
        tryVerify(() => findChild(screen, "searchField").activeFocus)
        for (const c of "Opus")
            keyClick(c)
        tryCompare(screen, "mode", "results", 3000)
        watch(spy, screen, "stationChosen")
        // From the keyboard: down into the results, Enter on the first.
        keyClick(Qt.Key_Down)
        const view = findChild(screen, "resultsView")
        verify(view.activeFocus)
        keyClick(Qt.Key_Return)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0].name, "Radio Opus")
    }

    // Favourites screen

    function test_noFavoritesShowsTheEmptyState() {
        setFavorites([])
        const screen = createTemporaryObject(favoritesComponent, test)
        compare(screen.mode, "empty")
        verify(findChild(screen, "emptyState").visible)
        verify(!findChild(screen, "favoritesSpinner").visible)
    }

    function test_favoritesListInTheUsersOrderAndPlayByClick() {
        setFavorites([1003, 1001, 1002])
        const screen = createTemporaryObject(favoritesComponent, test)
        const view = findChild(screen, "favoritesView")
        tryCompare(screen, "mode", "list")
        tryCompare(view, "count", 3)
        compare(favoriteRowIds(view), [1003, 1001, 1002])
        verify(findChild(view.itemAtIndex(0), "dragHandle").visible, "rows show their drag handle")
        mouseClick(view.itemAtIndex(1), 100, 36)
        tryVerify(() => App.player.state.station.id === 1001, 3000)
    }

    function test_dragByTheHandleReorders() {
        setFavorites([1003, 1001, 1002])
        const screen = createTemporaryObject(favoritesComponent, test)
        const view = findChild(screen, "favoritesView")
        tryCompare(screen, "mode", "list")
        watch(spy, App.favoriteList, "modelReset")
        watch(otherSpy, App.favoriteList, "rowsMoved")

        // The first row's handle, dragged down past the last row.
        const handle = findChild(view.itemAtIndex(0), "dragHandle")
        mousePress(handle, 14, 24)
        for (let dy = 10; dy <= 150; dy += 10)
            mouseMove(handle, 14, 24 + dy)
        mouseRelease(handle, 14, 24 + 150)
        tryVerify(() => String(listFavoriteIds()) === String([1001, 1002, 1003]), 3000)
        tryVerify(() => String(favoriteRowIds(view)) === String([1001, 1002, 1003]), 5000)
        compare(spy.count, 0, "the list was not reset")
        verify(otherSpy.count > 0, "rows moved")
    }

    function test_ctrlArrowsMoveTheFocusedFavorite() {
        setFavorites([1003, 1001, 1002])
        const screen = createTemporaryObject(favoritesComponent, test)
        const view = findChild(screen, "favoritesView")
        tryCompare(screen, "mode", "list")
        view.forceActiveFocus(Qt.TabFocusReason)
        view.currentIndex = 0
        keyClick(Qt.Key_Down, Qt.ControlModifier)
        tryVerify(() => String(favoriteRowIds(view)) === String([1001, 1003, 1002]), 5000)
        compare(view.currentItem.station.id, 1003, "the focus moved with the station")
        keyClick(Qt.Key_Up, Qt.ControlModifier)
        tryVerify(() => String(favoriteRowIds(view)) === String([1003, 1001, 1002]), 5000)
    }

    function test_aFavoriteTheServerLacksKeepsItsPlaceWhenOthersMove() {
        setFavorites([1003])
        App.favorites.requestToggleFavorite(99999)
        App.favorites.requestToggleFavorite(1001)
        App.favorites.requestToggleFavorite(1002)
        tryVerify(() => App.favorites.state.favoriteIds.length === 4 && App.favoriteList.count === 3
                  && !App.favorites.state.isLoading, 5000)
        const screen = createTemporaryObject(favoritesComponent, test)
        const view = findChild(screen, "favoritesView")
        tryCompare(view, "count", 3)
        compare(favoriteRowIds(view), [1003, 1001, 1002])
        // The first row moved down one row: below 1001, whatever lies between.
        screen.move(0, 1)
        tryVerify(() => String(listFavoriteIds()) === String([99999, 1001, 1003, 1002]), 3000)
        tryVerify(() => String(favoriteRowIds(view)) === String([1001, 1003, 1002]), 5000)
        setFavorites([])
    }

    function test_removingTheLastHeartShowsTheEmptyState() {
        setFavorites([1004])
        const screen = createTemporaryObject(favoritesComponent, test)
        const view = findChild(screen, "favoritesView")
        tryCompare(screen, "mode", "list")
        mouseClick(findChild(view.itemAtIndex(0), "favoriteButton"))
        tryCompare(screen, "mode", "empty", 5000)
    }

    // With stations of one's own the page is one list of two sections: the
    // favourites, every row of them, then the own stations, scrolled as one;
    // the keys walk both and the page follows the focus.
    function test_favoritesAndOwnStationsScrollAsOnePage() {
        setFavorites([1001, 1002, 1003, 1004, 1005, 1006])
        removeOwnStations()
        for (const n of [1, 2, 3]) {
            App.ownStationsController.requestSaveStation(0, "Mine " + n, "http://127.0.0.1:9/mine-" + n + ".mp3")
            tryVerify(() => App.ownStations.count === n, 10000)
        }
        // At the window's least height.
        const screen = createTemporaryObject(favoritesComponent, test, {height: 500})
        const page = findChild(screen, "favoritesScroll")
        const favorites = findChild(screen, "favoritesView")
        const own = findChild(screen, "ownStationsView")
        tryCompare(screen, "mode", "list")
        tryCompare(favorites, "count", 6)
        const inView = (item) => {
            const at = item.mapToItem(page, 0, 0)
            return at.y >= 0 && at.y + item.height <= page.height + 1
        }

        // No box of its own: every favourite is laid out, and the own
        // stations follow right below them.
        tryCompare(favorites, "height", 6 * favorites.itemAtIndex(0).height)
        tryCompare(own, "height", 3 * own.itemAtIndex(0).height)
        tryVerify(() => own.mapToItem(page.contentItem, 0, 0).y >= favorites.height)
        verify(page.contentHeight > page.height, "more than a screenful, for this test")
        compare(page.contentY, 0)

        // Keys: End goes to the last favourite, Tab to the own stations,
        // End to the last of them; the page scrolls to show each.
        favorites.forceActiveFocus(Qt.TabFocusReason)
        favorites.currentIndex = 0
        keyClick(Qt.Key_End)
        tryCompare(favorites, "currentIndex", 5)
        tryVerify(() => inView(favorites.currentItem))
        keyClick(Qt.Key_Home)
        tryVerify(() => page.contentY === 0)
        keyClick(Qt.Key_PageDown)
        verify(favorites.currentIndex > 0 && favorites.currentIndex < 5, "a screenful, not the whole list")
        tryVerify(() => inView(favorites.currentItem))
        keyClick(Qt.Key_Tab)
        tryVerify(() => own.activeFocus)
        tryVerify(() => inView(own.currentItem))
        compare(own.currentItem.Accessible.name, "Mine 1, your station, 127.0.0.1")
        keyClick(Qt.Key_End)
        tryCompare(own, "currentIndex", 2)
        tryVerify(() => inView(own.currentItem))
        verify(page.contentY > 0)
        verify(!inView(favorites.itemAtIndex(0)), "the favourites scrolled away with the page")
        keyClick(Qt.Key_Return)
        tryVerify(() => App.player.state.station.name === "Mine 3", 3000)

        removeOwnStations()
        setFavorites([])
    }

    // A long page makes only the rows in view (and a little around them),
    // as a list that scrolls itself would: the rows below are made as the
    // keys bring the page to them, and the rows scrolled far away go.
    function test_aLongFavoritesPageMakesOnlyTheRowsInView() {
        setFavorites([1001, 1002, 1003, 1004, 1005, 1006])
        // A short page, and no rows made ahead of the view, so that six
        // favourites are more than the rows in view.
        const screen = createTemporaryObject(favoritesComponent, test, {height: 300})
        const page = findChild(screen, "favoritesScroll")
        const favorites = findChild(screen, "favoritesView")
        tryCompare(screen, "mode", "list")
        tryCompare(favorites, "count", 6)
        favorites.cacheBuffer = 0
        verify(favorites.itemAtIndex(0) !== null)
        compare(favorites.height, 6 * favorites.itemAtIndex(0).height, "laid out whole, for the page to scroll")
        tryVerify(() => favorites.itemAtIndex(5) === null, 2000, "a row below the page is not made")
        tryVerify(() => page.contentHeight >= favorites.height, 2000, "the page laid out")

        favorites.forceActiveFocus(Qt.TabFocusReason)
        favorites.currentIndex = 0
        keyClick(Qt.Key_End)
        tryCompare(favorites, "currentIndex", 5)
        tryVerify(() => {
            const at = favorites.currentItem.mapToItem(page, 0, 0)
            return at.y >= 0 && at.y + favorites.currentItem.height <= page.height + 1
        })
        tryVerify(() => favorites.itemAtIndex(0) === null, 2000, "the rows scrolled away go")
        keyClick(Qt.Key_Return)
        tryVerify(() => App.player.state.station.id === 1006, 3000)
        App.player.requestStop()
        setFavorites([])
    }

    // Settings screen

    function test_switchFollowsTheStoredSetting() {
        const screen = createTemporaryObject(settingsComponent, test)
        const row = findChild(screen, "playOnStartRow")
        tryVerify(() => App.settings.state.playOnStart === row.isOn)
        const before = row.isOn
        mouseClick(row)
        tryVerify(() => App.settings.state.playOnStart === !before, 3000)
        compare(row.isOn, !before)
        findChild(row, "toggle").forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryVerify(() => App.settings.state.playOnStart === before, 3000)
    }

    function test_evenLoudnessSwitchReachesThePlayer() {
        playAndWait(1003)
        const screen = createTemporaryObject(settingsComponent, test)
        const row = findChild(screen, "evenLoudnessRow")
        const before = App.settings.state.evenLoudness
        tryVerify(() => StreamTitles.evenLoudness() === before)
        mouseClick(row)
        tryVerify(() => App.settings.state.evenLoudness === !before, 3000)
        tryVerify(() => StreamTitles.evenLoudness() === !before, 3000, "the player levels at once")
        compare(row.isOn, !before)
        compare(App.player.state.playbackState, "playing")
        mouseClick(row)
        tryVerify(() => StreamTitles.evenLoudness() === before, 3000)
    }

    // The player screen's slider sets a station's own level, which comes
    // back when the station plays again; one never set plays at the last.
    function test_eachStationComesBackAtItsOwnVolume() {
        playAndWait(1004)
        const screen = makePlayer()
        const slider = findChild(screen, "volumeSlider")
        App.player.requestSetVolume(0.5)
        tryCompare(App.player.state, "volume", 0.5)
        slider.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Left)
        tryCompare(App.player.state, "volume", 0.45)
        playAndWait(1005)
        App.player.requestSetVolume(0.8)
        tryCompare(slider, "value", 0.8)
        playAndWait(1004)
        tryCompare(App.player.state, "volume", 0.45)
        tryCompare(slider, "value", 0.45)
        playAndWait(1005)
        tryCompare(slider, "value", 0.8)
    }

    function test_desktopSwitchesReachTheController_data() {
        return [
            { tag: "minimize to tray", row: "minimizeToTrayRow", field: "minimizeToTray" },
            { tag: "close to tray", row: "closeToTrayRow", field: "closeToTray" },
            { tag: "keep awake", row: "keepAwakeRow", field: "keepAwake" },
            { tag: "song notifications", row: "songNotificationsRow", field: "songNotifications" }
        ]
    }

    function test_desktopSwitchesReachTheController(data) {
        const screen = createTemporaryObject(settingsComponent, test)
        const row = findChild(screen, data.row)
        // Scrolled into sight first, as a listener would, below the rows above it.
        const view = findChild(screen, "settingsView")
        view.contentY = Math.max(0, Math.min(row.y - 8, view.contentHeight - view.height))
        waitForRendering(view)
        const before = App.settings.state[data.field]
        mouseClick(row)
        tryVerify(() => App.settings.state[data.field] === !before, 3000)
        mouseClick(row)
        tryVerify(() => App.settings.state[data.field] === before, 3000)
    }

    function test_desktopSectionNamesThisSystem() {
        const screen = createTemporaryObject(settingsComponent, test)
        const row = findChild(screen, "autostartRow")
        compare(row.title, App.onWindows ? "Start with Windows" : "Start at login")
        compare(findChild(screen, "serverRow").trailing, App.baseUrl)
    }

    // A row of the settings list, in sight: the rows below the fold join the
    // list a moment after it shows.
    function settingsRow(screen, name) {
        const list = findChild(screen, "settingsView")
        const row = findChild(screen, name)
        tryVerify(() => row.parent === list.contentItem)
        list.positionViewAtIndex(row.ObjectModel.index, ListView.Contain)
        waitForRendering(list)
        return row
    }

    function test_clearFavoritesAsksFirst() {
        setFavorites([1005, 1006])
        const screen = createTemporaryObject(settingsComponent, test)
        const dialog = findChild(screen, "clearDialog")
        watch(spy, screen, "toastRequested")
        settingsRow(screen, "clearFavoritesRow")

        mouseClick(findChild(screen, "clearFavoritesRow"))
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog.contentItem, "cancelButton"))
        tryVerify(() => !dialog.visible)
        compare(App.favorites.state.favoriteIds.length, 2, "Cancel keeps them")

        mouseClick(findChild(screen, "clearFavoritesRow"))
        tryVerify(() => dialog.opened)
        mouseClick(test, 5, 5)
        tryVerify(() => !dialog.visible)
        compare(App.favorites.state.favoriteIds.length, 2, "a click outside keeps them")
        compare(spy.count, 0)

        mouseClick(findChild(screen, "clearFavoritesRow"))
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog.contentItem, "confirmClearButton"))
        tryVerify(() => !dialog.visible)
        tryVerify(() => App.favorites.state.favoriteIds.length === 0 && App.favoriteList.count === 0, 3000)
        compare(spy.count, 1)
        compare(spy.signalArguments[0][0], "Favorites cleared")
        compare(spy.signalArguments[0][1], 4000)

        // With nothing left to clear, it still says so.
        mouseClick(findChild(screen, "clearFavoritesRow"))
        tryVerify(() => dialog.opened)
        mouseClick(findChild(dialog.contentItem, "confirmClearButton"))
        compare(spy.count, 2)
    }

    // Stations of one's own

    function removeOwnStations() {
        const ids = []
        for (let row = 0; row < App.ownStations.count; ++row)
            ids.push(App.ownStations.data(App.ownStations.index(row, 0), Qt.UserRole + 1))
        for (const id of ids)
            App.ownStationsController.requestRemove(id)
        tryCompare(App.ownStations, "count", 0)
    }

    // A refusal stays until the listener edits what it was about.
    function test_anEditClearsTheFormsError() {
        const screen = createTemporaryObject(favoritesComponent, test)
        const form = findChild(screen, "ownStationForm")
        form.openForNew()
        tryVerify(() => form.opened)
        const address = findChild(form.contentItem, "ownAddressField")
        const error = findChild(form.contentItem, "ownError")
        findChild(form.contentItem, "ownNameField").text = "Mine"
        address.text = "file:///etc/passwd"
        mouseClick(findChild(form.contentItem, "ownSaveButton"))
        tryVerify(() => error.visible)
        address.forceActiveFocus()
        keyClick(Qt.Key_End)
        keyClick(Qt.Key_Backspace)
        tryVerify(() => !error.visible)
        compare(App.ownStationsController.error, "")
        form.close()
    }

    function test_ownStationThroughTheFormTriedPlayedEditedRemoved() {
        setFavorites([])
        removeOwnStations()
        const screen = createTemporaryObject(favoritesComponent, test)
        const form = findChild(screen, "ownStationForm")
        const confirm = findChild(screen, "removeOwnDialog")
        watch(spy, screen, "toastRequested")
        verify(findChild(screen, "emptyState").visible)

        mouseClick(findChild(screen, "addOwnButton"))
        tryVerify(() => form.opened)
        const name = findChild(form.contentItem, "ownNameField")
        const address = findChild(form.contentItem, "ownAddressField")
        const error = findChild(form.contentItem, "ownError")
        const save = findChild(form.contentItem, "ownSaveButton")
        tryVerify(() => name.activeFocus)
        compare(save.text, "Add")

        name.text = "Night Owl"
        address.text = "file:///etc/passwd"
        mouseClick(save)
        tryVerify(() => error.visible)
        compare(error.text, "Files on this computer cannot be added: enter a web address (http:// or https://)")
        // The stand-in player cannot open an offline stream: the try says so.
        address.text = "http://127.0.0.1:9/night-owl/offline"
        mouseClick(save)
        tryVerify(() => error.text === "This address did not play: Connection refused")
        verify(form.opened)
        compare(App.ownStations.count, 0)

        address.text = "http://127.0.0.1:9/night-owl.mp3"
        address.forceActiveFocus()
        keyClick(Qt.Key_Return)
        tryVerify(() => !form.visible)
        compare(App.ownStations.count, 1)
        compare(spy.signalArguments[spy.count - 1][0], "Added Night Owl")

        const view = findChild(screen, "ownStationsView")
        verify(view.visible)
        verify(!findChild(screen, "emptyState").visible)
        view.forceLayout()
        const row = view.itemAtIndex(0)
        compare(row.Accessible.name, "Night Owl, your station, 127.0.0.1")
        verify(findChild(row, "ownMark").visible)
        mouseClick(row)
        tryVerify(() => App.player.state.station.id === row.stationId && App.player.state.playbackState === "playing", 3000)
        verify(App.player.state.station.own)
        verify(row.stationId < 0)

        mouseClick(findChild(row, "editOwnButton"))
        tryVerify(() => form.opened)
        compare(name.text, "Night Owl")
        compare(address.text, "http://127.0.0.1:9/night-owl.mp3")
        compare(save.text, "Save")
        name.text = "Night Owl Radio"
        mouseClick(save)
        tryVerify(() => !form.visible)
        tryCompare(view.itemAtIndex(0), "name", "Night Owl Radio")

        mouseClick(findChild(view.itemAtIndex(0), "removeOwnButton"))
        tryVerify(() => confirm.opened)
        mouseClick(findChild(confirm.contentItem, "keepOwnButton"))
        tryVerify(() => !confirm.visible)
        compare(App.ownStations.count, 1)
        mouseClick(findChild(view.itemAtIndex(0), "removeOwnButton"))
        tryVerify(() => confirm.opened)
        mouseClick(findChild(confirm.contentItem, "confirmRemoveOwnButton"))
        tryVerify(() => App.ownStations.count === 0)
        compare(spy.signalArguments[spy.count - 1][0], "Removed Night Owl Radio")
        tryVerify(() => findChild(screen, "emptyState").visible)
    }

    function test_playerScreenOfAnOwnStation() {
        removeOwnStations()
        App.ownStationsController.requestSaveStation(0, "Mine", "http://127.0.0.1:9/mine.mp3")
        tryVerify(() => App.ownStations.count === 1, 3000)
        const id = App.ownStations.data(App.ownStations.index(0, 0), Qt.UserRole + 1)
        // Looked up here, never asked of the server.
        const s = station(id)
        compare(s.name, "Mine")
        App.player.requestPlay(s)
        tryVerify(() => App.player.state.station.id === id && App.player.state.playbackState === "playing", 5000)
        const screen = makePlayer()
        verify(!findChild(screen, "voteButton").visible)
        verify(!findChild(screen, "favoriteButton").visible)
        const copy = findChild(screen, "copyLinkButton")
        compare(copy.accessibleName, "Copy stream address")
        watch(spy, screen, "toastRequested")
        mouseClick(copy)
        compare(spy.signalArguments[0][0], "Stream address copied")
        removeOwnStations()
    }

    // While the stream fills its buffer the play button does nothing but
    // keeps its place in the focus chain, named "Loading".
    function test_playButtonKeepsTheFocusWhileLoading() {
        removeOwnStations()
        App.ownStationsController.requestSaveStation(0, "Slow", "http://127.0.0.1:9/slow")
        tryVerify(() => App.ownStations.count === 1, 3000)
        const s = station(App.ownStations.data(App.ownStations.index(0, 0), Qt.UserRole + 1))
        App.player.requestPlay(s)
        tryCompare(App.player.state, "playbackState", "loading", 3000)
        const screen = makePlayer()
        const playPause = findChild(screen, "playPauseButton")
        compare(playPause.Accessible.name, "Loading")
        for (let i = 0; i < 12 && !playPause.activeFocus; ++i)
            keyClick(Qt.Key_Tab)
        verify(playPause.activeFocus, "Tab reached the play button while loading")
        keyClick(Qt.Key_Space)
        mouseClick(playPause)
        compare(App.player.state.playbackState, "loading", "a press while loading does nothing")
        verify(playPause.activeFocus)
        App.player.requestStop()
        tryVerify(() => App.player.state.playbackState !== "loading", 3000)
        removeOwnStations()
    }

    // A save that cannot be written reaches the screens in words.
    function test_aFailedSaveIsTold() {
        const before = App.favorites.state.favoriteIds.slice()
        watch(spy, App, "saveFailed")
        Disk.block()
        App.favorites.requestToggleFavorite(1005)
        spy.wait(3000)
        Disk.unblock()
        verify(spy.signalArguments[0][0].startsWith("Could not save your favorites: "), spy.signalArguments[0][0])
        App.favorites.requestToggleFavorite(1005)
        tryVerify(() => App.favorites.state.favoriteIds.length === before.length, 3000)
    }

    function test_madeByOpensTheMakersSite() {
        const screen = createTemporaryObject(settingsComponent, test)
        const row = findChild(screen, "madeByRow")
        const view = findChild(screen, "settingsView")
        // The rows below the fold join the list a moment after it shows.
        tryVerify(() => row.parent === view.contentItem)
        view.positionViewAtEnd()
        waitForRendering(view)
        tryVerify(() => row.mapToItem(view, 0, 0).y + row.height <= view.height + 1, 3000, "the row is in sight")
        mouseClick(row)
        tryCompare(Browser, "last", "https://tavuro.app")
    }
}
