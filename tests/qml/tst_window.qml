import QtQuick
import QtQuick.Controls
import QtTest
import Tavuro

// The app as a desktop window, with the real App: the player screen whole
// at every allowed size and still when stopped, message bars that let
// clicks through and keep off the navigation, a dark dialog scrim, focus
// that brings its control into sight, Space and the play key toggling,
// the long-list keys, and tooltips.
TestCase {
    id: test

    name: "Window"
    width: 400
    height: 700
    visible: true
    when: windowShown

    // The page stack with the message bar over it, as the window has them.
    Component {
        id: windowComponent

        Item {
            property alias router: router
            property alias toast: toast

            width: 400
            height: 700

            Router {
                id: router

                anchors.fill: parent
                onToastRequested: (text, duration) => toast.show(text, duration)
            }
            Toast {
                id: toast

                anchors.fill: parent
                bottomInset: router.messageInset
            }
        }
    }

    // The whole window's content, as Main loads it, at a desktop width.
    Component {
        id: workspaceComponent

        Workspace { width: 1280; height: 800 }
    }

    Component {
        id: playerComponent

        StackView {
            initialItem: PlayerScreen {}
        }
    }

    Component {
        id: dialogComponent

        Rectangle {
            property alias dialog: dialog

            width: 400
            height: 700
            color: Theme.background

            Text { x: 20; y: 20; text: "Behind"; color: "white" }
            ConfirmDialog {
                id: dialog

                title: "Clear favorites?"
                text: "This will remove all stations from your favorites list."
                confirmText: "Clear"
            }
        }
    }

    Component { id: mainComponent; Main {} }
    Component { id: settingsComponent; SettingsScreen { width: 400; height: 500 } }
    Component { id: tabComponent; StationsTab { width: 400; height: 700 } }
    Component { id: tileComponent; StationTile {} }
    Component { id: buttonComponent; IconButton { iconName: "content_copy"; accessibleName: "Copy link" } }
    Component { id: creditComponent; CreditLine { width: 400 } }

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

    // The home screen reloads the first page as it starts: the window is
    // ready once that page is in.
    function makeWindow() {
        let reloaded = false
        const watch = () => { if (App.stations.state.isLoading) reloaded = true }
        App.stations.stateChanged.connect(watch)
        const scene = createTemporaryObject(windowComponent, test)
        scene.router.forceActiveFocus()
        try {
            tryVerify(() => reloaded && App.stations.state.count > 0 && !App.stations.state.isLoading, 5000)
        } finally {
            App.stations.stateChanged.disconnect(watch)
        }
        const view = findChild(scene.router.currentItem, "stationsView")
        tryVerify(() => view.visible && view.count > 0)
        return scene
    }

    function rectIn(item, other) {
        const p = item.mapToItem(other, 0, 0)
        return { top: p.y, bottom: p.y + item.height, left: p.x, right: p.x + item.width }
    }

    // The wide window

    function makeWorkspace() {
        const scene = createTemporaryObject(workspaceComponent, test)
        const view = findChild(scene.router.currentItem, "stationsView")
        tryVerify(() => view.visible && view.count > 0 && !App.stations.state.isLoading, 5000)
        return scene
    }

    function test_wideWindowPlaysBesideTheList() {
        const scene = makeWorkspace()
        const pane = findChild(scene, "playerPane")
        verify(pane.visible)
        compare(scene.router.width + 1 + pane.width, scene.width, "list, divider and pane share the width")
        verify(pane.width >= Theme.paneWidth)
        // A click on a row plays it in the pane; the list stays where it is.
        const home = scene.router.currentItem
        const view = findChild(home, "stationsView")
        tryVerify(() => view.itemAtIndex(1) !== null, 3000)
        const row = view.itemAtIndex(1)
        // Read before the click: a row may be made again for another station later.
        const picked = {id: row.station.id, name: row.station.name}
        mouseClick(row)
        tryVerify(() => App.player.state.station.id === picked.id
                  && App.player.state.playbackState === "playing", 10000)
        tryVerify(() => findChild(pane, "playerScreen") !== null, 5000, "the pane was built")
        const screen = findChild(pane, "playerScreen")
        // The pane builds it in the background: placed in the pane only once whole.
        tryVerify(() => screen.parent && screen.parent.parent === pane, 5000, "the player was placed in the pane")
        tryVerify(() => screen.visible && screen.shown, 5000, "the pane shows the player")
        tryCompare(findChild(screen, "stationName"), "text", picked.name)
        verify(!findChild(screen, "closeButton").visible, "a pane has nothing to close")
        compare(scene.router.depth, 1, "no player page was opened")
        verify(!findChild(home, "miniPlayerStation").visible, "no mini player beside the pane")
        // The pane's controls reach the real player.
        const playPause = findChild(screen, "playPauseButton")
        tryVerify(() => playPause.Accessible.name === "Pause", 5000)
        // By the keyboard, which reaches the button wherever the pane has
        // placed it by now.
        playPause.forceActiveFocus(Qt.TabFocusReason)
        keyClick(Qt.Key_Return)
        tryCompare(App.player.state, "playbackState", "paused", 10000)
        tryVerify(() => playPause.Accessible.name === "Play", 5000)
        keyClick(Qt.Key_Return)
        tryCompare(App.player.state, "playbackState", "playing", 10000)
        // Opening the player (the mini player's way, or the keyboard's) gives the pane the keyboard.
        scene.router.forceActiveFocus()
        verify(!playPause.activeFocus)
        scene.router.openPlayer()
        compare(scene.router.depth, 1)
        tryVerify(() => playPause.activeFocus, 10000, "the pane took the keyboard")
    }

    function test_narrowingAndWideningTheWindow() {
        const scene = makeWorkspace()
        playAndWait(1002)
        const pane = findChild(scene, "playerPane")
        const home = scene.router.currentItem
        scene.width = 800
        verify(!pane.visible, "no pane in a narrow window")
        compare(scene.router.width, 800)
        tryVerify(() => findChild(home, "miniPlayerStation").visible, 3000, "the mini player is back")
        scene.router.openPlayer()
        tryVerify(() => !scene.router.busy && scene.router.currentItem.objectName === "playerScreen", 3000)
        // Grown wide with the player page open: the pane takes its place.
        scene.width = 1280
        verify(pane.visible)
        compare(scene.router.depth, 1, "the player page went")
        compare(scene.router.currentItem, home)
        verify(!findChild(home, "miniPlayerStation").visible)
    }

    // Player screen

    function test_playerIsWholeAtEverySize_data() {
        return [
            { tag: "350×500, the smallest", width: 350, height: 500 },
            { tag: "400×600", width: 400, height: 600 },
            { tag: "400×700, the default", width: 400, height: 700 },
            { tag: "1280×800", width: 1280, height: 800 }
        ]
    }

    function test_playerIsWholeAtEverySize(data) {
        playAndWait(1001)
        const stack = createTemporaryObject(playerComponent, test, { width: data.width, height: data.height })
        tryVerify(() => stack.currentItem && stack.currentItem.shown)
        const screen = stack.currentItem
        const body = findChild(screen, "playerBody")
        verify(!body.interactive, "everything fits without scrolling")
        const bar = rectIn(findChild(screen, "closeButton"), screen)
        for (const name of ["artworkFrame", "titleText", "stationName", "stopButton", "playPauseButton",
                            "muteButton", "volumeSlider"]) {
            const r = rectIn(findChild(screen, name), screen)
            verify(r.top >= bar.bottom, name + " starts below the top bar: " + r.top)
            verify(r.bottom <= data.height, name + " ends inside the window: " + r.bottom)
            verify(r.left >= 0 && r.right <= data.width, name + " is inside the width")
        }
        const artwork = findChild(screen, "artworkFrame")
        verify(artwork.width >= 100 && artwork.width <= 280, "artwork " + artwork.width)
        compare(artwork.width, artwork.height)
    }

    function test_stopKeepsThePlayerStill() {
        playAndWait(1000)
        const stack = createTemporaryObject(playerComponent, test, { width: 400, height: 700 })
        tryVerify(() => stack.currentItem && stack.currentItem.shown)
        const screen = stack.currentItem
        StreamTitles.say("Ana Perić - Kiša")
        const artist = findChild(screen, "artistText")
        tryVerify(() => artist.visible && artist.text === "Ana Perić", 3000)
        const places = () => ["artworkFrame", "titleText", "stationName", "playPauseButton", "volumeSlider"]
                             .map((name) => rectIn(findChild(screen, name), screen).top)
        // Positioners place their items when the window next polishes, which
        // a loaded machine may delay: a place is read once every positioner
        // above the artist's line has been polished and two readings agree.
        let last = ""
        const settled = () => {
            for (let item = artist.parent; item && item !== screen; item = item.parent)
                waitForItemPolished(item)
            const now = JSON.stringify(places())
            const same = now === last
            last = now
            return same
        }
        tryVerify(settled, 3000, "the player was laid out")
        const before = places()
        mouseClick(findChild(screen, "stopButton"))
        tryVerify(() => !artist.visible, 3000, "the artist went with the record")
        last = ""
        tryVerify(settled, 3000, "the player was laid out again")
        compare(places(), before)
    }

    // Message bar

    function test_messageBarLetsClicksThroughAndKeepsOffTheTabs() {
        const scene = makeWindow()
        const home = scene.router.currentItem
        home.selectedTab = 0
        scene.toast.show("Favorites cleared", 4000)
        const bar = findChild(scene.toast, "messageBar")
        tryVerify(() => bar.visible)
        const tab = findChild(home, "tabFavorites")
        verify(rectIn(bar, scene).bottom <= rectIn(tab, scene).top, "the bar floats above the tabs")
        // A click on the bar itself reaches the list under it.
        const view = findChild(home, "stationsView")
        const middle = bar.mapToItem(view, bar.width / 2, bar.height / 2)
        const under = view.itemAt(middle.x + view.contentX, middle.y + view.contentY)
        verify(under !== null, "a row lies under the bar")
        mouseClick(view, middle.x, middle.y)
        tryVerify(() => App.player.state.station.id === under.station.id, 3000, "the click played the row under the bar")
        mouseClick(tab)
        compare(home.selectedTab, 1, "the tab took the click while the bar showed")
        verify(bar.visible)
    }

    function test_messageBarOnThePlayerLeavesTheControlsFree() {
        const scene = makeWindow()
        playAndWait(1002)
        scene.router.openPlayer()
        tryVerify(() => !scene.router.busy && scene.router.currentItem.objectName === "playerScreen", 3000)
        const screen = scene.router.currentItem
        scene.toast.show("Link copied to clipboard!", 2000)
        const bar = findChild(scene.toast, "messageBar")
        tryVerify(() => bar.visible)
        for (const name of ["stopButton", "playPauseButton", "volumeSlider"])
            verify(rectIn(bar, scene).bottom <= rectIn(findChild(screen, name), scene).top, name + " is left free")
        mouseClick(findChild(screen, "playPauseButton"))
        tryCompare(App.player.state, "playbackState", "paused", 3000)
    }

    // Dialogs

    function test_dialogDimsThePageDark() {
        const scene = createTemporaryObject(dialogComponent, test)
        scene.dialog.open()
        tryVerify(() => scene.dialog.opened)
        waitForRendering(scene)
        const c = grabImage(scene).pixel(4, 4)
        verify(c.r < 0.15 && c.g < 0.15 && c.b < 0.15, "the scrim is dark: " + c)
        scene.dialog.close()
        tryVerify(() => !scene.dialog.visible)
    }

    // Focus

    function test_focusBringsItsControlIntoSight() {
        const screen = createTemporaryObject(settingsComponent, test)
        const list = findChild(screen, "settingsView")
        const inSight = (item) => {
            const r = rectIn(item, list)
            return r.top >= 0 && r.bottom <= list.height
        }
        const clear = findChild(screen, "clearFavoritesRow")
        const madeBy = findChild(screen, "madeByRow")
        // The rows below the fold join the list a moment after it shows.
        tryVerify(() => madeBy.parent === list.contentItem)
        clear.forceActiveFocus(Qt.TabFocusReason)
        verify(clear.activeFocus)
        verify(!inSight(madeBy), "Made by starts out of sight")
        keyClick(Qt.Key_Tab)
        verify(madeBy.activeFocus, "Tab went from Clear favorites to Made by")
        verify(inSight(madeBy), "Made by came into sight")
        const first = findChild(findChild(screen, "playOnStartRow"), "toggle")
        first.forceActiveFocus(Qt.BacktabFocusReason)
        verify(inSight(first), "going back to the first switch scrolls back")
    }

    // Space and the play key

    function test_spaceTogglesWhereverTheFocusIs_data() {
        return [
            { tag: "after the player closed", focus: "" },
            { tag: "on a tab", focus: "tabStations" },
            { tag: "on a station row", focus: "stationsView" },
            { tag: "on the mini player", focus: "miniPlayerStation" }
        ]
    }

    function test_spaceTogglesWhereverTheFocusIs(data) {
        const scene = makeWindow()
        const router = scene.router
        playAndWait(1001)
        const mini = findChild(router.currentItem, "miniPlayerStation")
        tryVerify(() => mini.visible)
        if (data.focus === "") {
            mini.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            tryVerify(() => !router.busy && router.depth === 2, 3000)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !router.busy && router.depth === 1, 3000)
        } else {
            findChild(router.currentItem, data.focus).forceActiveFocus(Qt.TabFocusReason)
        }
        keyClick(Qt.Key_Space)
        tryCompare(App.player.state, "playbackState", "paused", 3000)
        keyClick(Qt.Key_Space)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
        compare(router.depth, 1, "no page opened")
        compare(App.player.state.station.id, 1001, "no other station was played")
    }

    function test_playKeyPausesWhatPlays() {
        const scene = makeWindow()
        playAndWait(1000)
        KeyPresser.click(scene.router, Qt.Key_MediaPlay)
        tryCompare(App.player.state, "playbackState", "paused", 3000)
        KeyPresser.click(scene.router, Qt.Key_MediaPlay)
        tryCompare(App.player.state, "playbackState", "playing", 3000)
    }

    // Long lists

    function test_longListKeys_data() {
        return [
            { tag: "End", keys: [Qt.Key_End], at: (view) => view.count - 1 },
            { tag: "Page Down", keys: [Qt.Key_PageDown], at: (view) => Math.floor(view.height / 72) - 1 },
            { tag: "Page Down then Page Up", keys: [Qt.Key_PageDown, Qt.Key_PageUp], at: (view) => 0 },
            { tag: "End then Home", keys: [Qt.Key_End, Qt.Key_Home], at: (view) => 0 }
        ]
    }

    function test_longListKeys(data) {
        App.stations.requestRefresh()
        tryVerify(() => App.stations.state.count >= 50 && !App.stations.state.isLoading, 5000)
        const tab = createTemporaryObject(tabComponent, test)
        const view = findChild(tab, "stationsView")
        tryVerify(() => view.visible && view.count > 0)
        view.forceActiveFocus(Qt.TabFocusReason)
        tryCompare(view, "currentIndex", 0)
        keyClick(data.keys[0])
        verify(view.currentIndex > 1, "the first key moved down the list: " + view.currentIndex)
        for (const key of data.keys.slice(1))
            keyClick(key)
        compare(view.currentIndex, data.at(view))
        const row = rectIn(view.currentItem, view)
        verify(row.top >= -1 && row.bottom <= view.height + 1, "the row is in sight: " + row.top)
        verify(view.currentItem.activeFocus, "the row has the keyboard")
    }

    function test_longListKeysInTheSettings_data() {
        return [
            { tag: "End", keys: [Qt.Key_End], focused: "licencesRow" },
            { tag: "End then Home", keys: [Qt.Key_End, Qt.Key_Home], focused: "playOnStartRow" },
            { tag: "Page Down", keys: [Qt.Key_PageDown], focused: "" }
        ]
    }

    function test_longListKeysInTheSettings(data) {
        const screen = createTemporaryObject(settingsComponent, test)
        const list = findChild(screen, "settingsView")
        const last = findChild(screen, "licencesRow")
        tryVerify(() => last.parent === list.contentItem)
        const first = findChild(findChild(screen, "playOnStartRow"), "toggle")
        first.forceActiveFocus(Qt.TabFocusReason)
        for (const key of data.keys)
            keyClick(key)
        const now = test.Window.activeFocusItem
        if (data.focused === "licencesRow")
            verify(last.activeFocus, "End went to the last control")
        else if (data.focused !== "")
            verify(first.activeFocus, "Home went back to the first control")
        else
            verify(now !== first && rectIn(now, list).top > rectIn(first, list).top, "Page Down went down")
        const r = rectIn(now, list)
        verify(r.top >= 0 && r.bottom <= list.height, "the focused control is in sight")
    }

    function test_f5ReloadsTheStations() {
        App.stations.requestRefresh()
        tryVerify(() => App.stations.state.count >= 50 && !App.stations.state.isLoading, 5000)
        const tab = createTemporaryObject(tabComponent, test)
        const view = findChild(tab, "stationsView")
        tryVerify(() => view.visible)
        let reloads = 0
        const watch = () => { if (App.stations.state.isLoading) ++reloads }
        App.stations.stateChanged.connect(watch)
        try {
            keyClick(Qt.Key_F5)
            tryVerify(() => reloads > 0, 3000, "F5 reached the catalogue")
            tryVerify(() => !App.stations.state.isLoading, 5000)
        } finally {
            App.stations.stateChanged.disconnect(watch)
        }
    }

    // Tooltips

    function test_tooltipOnAnIconButton() {
        const button = createTemporaryObject(buttonComponent, test)
        mouseMove(button, button.width / 2, button.height / 2)
        tryVerify(() => findChild(button, "toolTip") && findChild(button, "toolTip").visible, 3000)
        const tip = findChild(button, "toolTip")
        compare(tip.text, "Copy link")
        mouseMove(test, 390, 690)
        tryVerify(() => !tip.visible)
    }

    function test_tooltipOnANameCutShort_data() {
        return [
            { tag: "a cut name shows whole", width: 280, tip: true },
            { tag: "a name that fits shows none", width: 800, tip: false },
            { tag: "a name cut once its row narrows shows whole", width: 800, narrowTo: 280, tip: true }
        ]
    }

    function test_tooltipOnANameCutShort(data) {
        const s = station(1000)
        const tile = createTemporaryObject(tileComponent, test, { stationRecord: s, width: data.width })
        const name = findChild(tile, "stationNameText")
        const tip = findChild(tile, "nameTip")
        if (data.narrowTo)
            tile.width = data.narrowTo
        compare(name.truncated, data.tip)
        mouseMove(name, 2, name.height / 2)
        if (data.tip) {
            tryVerify(() => findChild(tip, "toolTip") && findChild(tip, "toolTip").visible, 3000)
            compare(findChild(tip, "toolTip").text, s.name)
        } else {
            verify(!tip.shown)
        }
        mouseMove(test, 390, 690)
    }

    // A name that looks like markup is shown as it is written, in a tooltip
    // as everywhere: its tags are not read, and its <img> is never fetched.
    Component {
        id: cutTextComponent

        Text {
            width: 80
            elide: Text.ElideRight
            textFormat: Text.PlainText
            TruncationTip { objectName: "cutTip" }
        }
    }
    Component { id: plainComponent; Text { textFormat: Text.PlainText } }

    function test_tooltipShowsMarkupAsWritten_data() {
        // Each its own picture: one fetched once is not asked for again.
        const name = (picture) => "<img src=\"image://probe/" + picture + "\" width=\"1\"> <b>Bold</b> & Radio"
        return [
            { tag: "a cut name", make: () => createTemporaryObject(cutTextComponent, test, { text: name("cut") }),
              over: "cutTip", text: name("cut") },
            { tag: "an icon button named after an own station", over: "",
              make: () => createTemporaryObject(buttonComponent, test, { accessibleName: "Edit " + name("button") }),
              text: "Edit " + name("button") },
            { tag: "a cut name from the catalogue", over: "nameTip", text: "<b>Bold</b> & <img src=x> Radio",
              make: () => createTemporaryObject(tileComponent, test, { stationRecord: station(1021), width: 280 }) }
        ]
    }

    function test_tooltipShowsMarkupAsWritten(data) {
        const asked = PictureProbe.asked()
        const made = data.make()
        const owner = data.over === "" ? made : findChild(made, data.over)
        mouseMove(owner, 2, owner.height / 2)
        tryVerify(() => findChild(owner, "toolTip") && findChild(owner, "toolTip").opened, 3000)
        const tip = findChild(owner, "toolTip")
        compare(tip.text, data.text)
        waitForRendering(tip.contentItem)
        compare(PictureProbe.asked(), asked, "no picture was asked for")
        // Laid out as the characters they are, tags and all.
        const plain = createTemporaryObject(plainComponent, test, { text: data.text, font: tip.font })
        compare(tip.contentItem.implicitWidth, plain.implicitWidth)
        mouseMove(test, 390, 690)
    }

    // A row's background is a light layer only while hovered or pressed:
    // at rest the page shows through, and the row's white name with it.
    function test_rowBackgroundIsClearAtRest() {
        // As on a desktop with a mouse, whatever this platform says.
        const tile = createTemporaryObject(tileComponent, test,
                                           { stationRecord: station(1000), width: 400, hoverEnabled: true })
        compare(tile.background.opacity, 0)
        mouseMove(tile, 120, tile.height / 2)
        tryVerify(() => tile.background.opacity > 0 && tile.background.opacity < 0.1)
        mousePress(tile, 120, tile.height / 2)
        tryVerify(() => tile.background.opacity >= 0.1)
        mouseRelease(tile, 120, tile.height / 2)
        mouseMove(test, 390, 690)
        tryVerify(() => tile.background.opacity === 0)
    }

    // Details

    function test_theWholeCreditLineIsTheLink_data() {
        return [
            { tag: "near the left edge", x: 8 },
            { tag: "on its words", x: 200 },
            { tag: "near the right edge", x: 392 }
        ]
    }

    function test_theWholeCreditLineIsTheLink(data) {
        const line = createTemporaryObject(creditComponent, test)
        let opened = 0
        const count = () => ++opened
        Browser.opened.connect(count)
        try {
            mouseClick(line, data.x, line.height / 2)
            tryCompare(Browser, "last", "https://tavuro.app")
            compare(opened, 1)
        } finally {
            Browser.opened.disconnect(count)
        }
    }

    function test_theVotedThumbKeepsTheAccentColour() {
        const s = playAndWait(1003)
        const stack = createTemporaryObject(playerComponent, test, { width: 400, height: 700 })
        tryVerify(() => stack.currentItem && stack.currentItem.shown)
        const vote = findChild(stack.currentItem, "voteButton")
        if (!App.hasVoted(s.id).value)
            mouseClick(vote)
        tryVerify(() => App.hasVoted(s.id).value && !vote.enabled, 5000)
        waitForRendering(stack)
        const image = grabImage(stack)
        const at = vote.mapToItem(stack, 0, 0)
        // The brightest blue of the thumb is the accent itself, not a dimmed one.
        let best = 0
        for (let x = at.x; x < at.x + vote.width; ++x)
            for (let y = at.y; y < at.y + vote.height; ++y)
                best = Math.max(best, image.pixel(x, y).b)
        verify(best > 0.9, "the thumb's blue is " + best)
    }

    // The first window of a run shows the splash with its pages made hidden
    // behind it, the home screen starting (first page, play on start) only
    // once it shows; a window shown again from the tray has no splash.
    function test_splashAndPages_data() {
        return [
            { tag: "first window", splashWanted: true },
            { tag: "shown again", splashWanted: false },
        ]
    }

    function test_splashAndPages(data) {
        const main = createTemporaryObject(mainComponent, test, { splashWanted: data.splashWanted })
        const splash = findChild(main.contentItem, "splash")
        const pages = findChild(main.contentItem, "pages")
        if (data.splashWanted) {
            verify(splash.active && !pages.visible)
            tryCompare(pages, "status", Loader.Ready, 5000)
            const hidden = findChild(pages.item, "homeScreen")
            verify(splash.active && !pages.visible, "the pages showed before the splash was over")
            verify(!hidden.firstShown, "the home screen started while hidden")
        } else {
            compare(pages.status, Loader.Ready)
            verify(!splash.active, "a window shown again showed the splash")
        }
        tryVerify(() => pages.visible && !splash.active, 5000)
        const home = findChild(pages.item, "homeScreen")
        tryVerify(() => home.firstShown)
        // The keyboard starts on the pages, as it did on the splash.
        tryVerify(() => pages.item.activeFocus, 2000, "the keyboard is not on the pages")
    }
}
