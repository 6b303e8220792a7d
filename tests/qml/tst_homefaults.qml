import QtQuick
import QtTest
import Tavuro

// The home screen's faults found by trying it, each against what the user
// does: pull to refresh, the chip's cross, the chip row, the splash logo,
// the play sign; and a play that fails says so.
TestCase {
    id: test

    name: "HomeFaults"
    width: 400
    height: 700
    visible: true
    when: windowShown

    Component {
        id: tabComponent

        StationsTab {
            width: 400
            height: 700
        }
    }

    Component {
        id: headerComponent

        HomeHeader {
            width: 400
            genres: [ { name: "progressive rock", count: 3 } ]
            countries: [ { name: "Bosnia and Herzegovina", count: 2 } ]
        }
    }

    Component {
        id: filterComponent

        FilterChip {
            active: true
            label: "jazz"
            items: [ { name: "jazz", count: 12 } ]
        }
    }

    Component {
        id: logoComponent

        Rectangle {
            width: 200
            height: 210
            color: "red"
            Image { source: "qrc:/Tavuro/qml/assets/icons/splash_logo.png" }
        }
    }

    Component {
        id: playSignComponent

        Rectangle {
            width: 48
            height: 48
            color: "black"
            AnimatedPlayPauseButton { playing: false }
        }
    }

    Component {
        id: homeComponent

        HomeScreen {
            width: 400
            height: 700
        }
    }

    SignalSpy { id: clearedSpy; signalName: "cleared" }
    SignalSpy { id: toastSpy; signalName: "toastRequested" }

    function test_pullingTheListDownReloadsIt() {
        App.stations.requestRefresh()
        tryVerify(() => App.stations.state.count >= 50 && !App.stations.state.isLoading, 5000)
        const tab = createTemporaryObject(tabComponent, test)
        const view = findChild(tab, "stationsView")
        tryVerify(() => view.visible)
        let reloads = 0
        const watch = () => { if (App.stations.state.isLoading) ++reloads }
        App.stations.stateChanged.connect(watch)
        try {
            // A finger pulls the top of the list well past its edge and lets go.
            mousePress(view, 200, 100)
            for (let y = 110; y <= 400; y += 10)
                mouseMove(view, 200, y)
            mouseRelease(view, 200, 400)
            tryVerify(() => reloads > 0, 3000, "the pull reached the catalogue")
            tryVerify(() => !App.stations.state.isLoading, 5000)
            const list = view.parent
            tryVerify(() => !list.refreshing, 2000, "the top spinner went away")
            compare(App.stations.state.count, 50)
        } finally {
            App.stations.stateChanged.disconnect(watch)
        }
    }

    function test_theCrossClearsTheFilterWithoutOpeningItsMenu() {
        const chip = createTemporaryObject(filterComponent, test)
        clearedSpy.target = chip
        clearedSpy.clear()
        // The cross is the last 16 px before the chip's 8 px right padding.
        mouseClick(chip, chip.width - 8 - 8, chip.height / 2)
        compare(clearedSpy.count, 1)
        wait(300)
        verify(!findChild(chip, "filterMenu").visible, "the menu stayed shut")
    }

    function test_chipRowScrollsByWheelAndByKeyboard() {
        const header = createTemporaryObject(headerComponent, test,
                                             { selectedGenre: "progressive rock", selectedCountry: "Bosnia and Herzegovina" })
        const row = findChild(header, "chipRow")
        const clearAll = findChild(header, "clearAllChip")
        waitForRendering(header)
        verify(row.contentWidth > row.width, "the chips are wider than the row")
        const right = () => clearAll.mapToItem(row, 0, 0).x + clearAll.width
        verify(right() > row.width, "Clear All starts out of sight")

        mouseWheel(row, 100, 10, 0, -120)
        verify(row.contentX > 0, "the wheel moved the chips")
        for (let i = 0; i < 10; ++i)
            mouseWheel(row, 100, 10, 0, -120)
        verify(right() <= row.width, "the wheel reaches Clear All")

        row.contentX = 0
        clearAll.forceActiveFocus(Qt.TabFocusReason)
        verify(right() <= row.width, "the focus brings Clear All into sight")
        const left = findChild(header, "genreChip")
        left.forceActiveFocus(Qt.BacktabFocusReason)
        compare(left.mapToItem(row, 0, 0).x >= 0, true)
    }

    function test_splashLogoHasClearCorners() {
        const scene = createTemporaryObject(logoComponent, test)
        waitForRendering(scene)
        const image = grabImage(scene)
        // Just inside the corner of the rounded square: the red behind shows.
        for (const p of [ [41, 41], [158, 41], [41, 158], [158, 158] ]) {
            const c = image.pixel(p[0], p[1])
            verify(c.r > 0.8 && c.g < 0.3, "corner " + p + " is " + c)
        }
        // The middle of the square is the logo's own blue.
        verify(image.pixel(60, 100).b > 0.8)
    }

    function test_playSignIsWhole() {
        const scene = createTemporaryObject(playSignComponent, test)
        waitForRendering(scene)
        const image = grabImage(scene)
        // The triangle's right half, up to near its tip, is drawn.
        for (const x of [ 28, 32, 35 ]) {
            const c = image.pixel(x, 24)
            verify(c.b > 0.6, "x " + x + " is " + c)
        }
        verify(image.pixel(40, 24).b < 0.2, "nothing beyond the tip")
    }

    function test_failedPlayIsSaidInWords() {
        const home = createTemporaryObject(homeComponent, test)
        toastSpy.target = home
        toastSpy.clear()
        let station = null
        App.stationById(1011).then((s) => station = s)
        tryVerify(() => station !== null, 3000)
        App.player.requestPlay(station)
        tryVerify(() => App.player.state.playbackState === "error", 8000)
        tryCompare(toastSpy, "count", 1)
        compare(toastSpy.signalArguments[0][0], "This station is not reachable right now")
        const button = findChild(home, "miniPlayerStation")
        verify(button.Accessible.name.indexOf(station.name) >= 0)
    }
}
