import QtQuick
import QtTest
import Tavuro

TestCase {
    id: test

    name: "StationList"
    width: 400
    height: 600
    visible: true
    when: windowShown

    Component {
        id: listComponent

        StationList {
            width: 400
            height: 600
        }
    }

    SignalSpy {
        id: retrySpy
    }

    function child(list, name) {
        return findChild(list, name)
    }

    function test_states_data() {
        return [
            { tag: "error and nothing loaded", count: 0, isLoading: false, hasError: true, mode: "error" },
            { tag: "error while loading again", count: 0, isLoading: true, hasError: true, mode: "error" },
            { tag: "first page loading", count: 0, isLoading: true, hasError: false, mode: "placeholders" },
            { tag: "nothing found", count: 0, isLoading: false, hasError: false, mode: "empty" },
            { tag: "stations", count: 3, isLoading: false, hasError: false, mode: "stations" },
            { tag: "error after pages", count: 3, isLoading: false, hasError: true, mode: "stations" }
        ]
    }

    function test_states(data) {
        const list = createTemporaryObject(listComponent, test,
                                           { count: data.count, isLoading: data.isLoading, hasError: data.hasError,
                                             errorText: "Cannot connect to server." })
        compare(list.mode, data.mode)
        compare(child(list, "retryButton").visible, data.mode === "error")
        compare(child(list, "placeholders").visible, data.mode === "placeholders")
        compare(child(list, "stationsView").visible, data.mode === "stations")
    }

    function test_tenPlaceholdersWhileFirstPageLoads() {
        const list = createTemporaryObject(listComponent, test, { count: 0, isLoading: true })
        const column = child(list, "placeholders")
        let rows = 0
        for (let i = 0; i < column.children.length; ++i) {
            if (column.children[i].implicitHeight === 72)
                ++rows
        }
        compare(rows, 10)
    }

    function test_retryAsksForRefresh() {
        const list = createTemporaryObject(listComponent, test,
                                           { count: 0, hasError: true, errorText: "Server error: 503" })
        retrySpy.target = list
        retrySpy.signalName = "retryRequested"
        mouseClick(child(list, "retryButton"))
        compare(retrySpy.count, 1)
    }

    SignalSpy {
        id: listSpy
    }

    function test_pullingDownRefreshesAndScrollingToTheEndAsksForMore() {
        App.stations.requestRefresh()
        tryVerify(() => App.stations.state.count >= 50, 5000)
        const list = createTemporaryObject(listComponent, test,
                                           { model: App.stationList, count: 50, hasMore: true })
        const view = child(list, "stationsView")
        tryVerify(() => view.count >= 50)

        listSpy.target = list
        listSpy.signalName = "refreshRequested"
        listSpy.clear()
        // A short pull does nothing; a long one refreshes once, on release.
        mouseDrag(view, 200, 100, 0, 40)
        compare(listSpy.count, 0)
        mousePress(view, 200, 100)
        for (let y = 110; y <= 350; y += 10)
            mouseMove(view, 200, y)
        compare(listSpy.count, 0)
        mouseRelease(view, 200, 350)
        compare(listSpy.count, 1)
        verify(list.refreshing)
        tryVerify(() => !view.moving, 3000)

        listSpy.signalName = "moreWanted"
        listSpy.clear()
        view.contentY = view.contentHeight - view.height - 500
        compare(listSpy.count, 0)
        view.contentY = view.contentHeight - view.height - 150
        verify(listSpy.count >= 1)
    }

    function test_rowsComeFromTheModel() {
        App.stations.requestRefresh()
        tryVerify(() => App.stations.state.count === 50, 5000)
        const list = createTemporaryObject(listComponent, test,
                                           { model: App.stationList, count: 50, hasMore: true })
        const view = child(list, "stationsView")
        tryVerify(() => view.count === 50)
        // Only the rows in sight are made.
        verify(view.contentItem.children.length < 30)
        App.stations.requestSetGenre("")
    }

    // While the list scrolls under a still pointer nothing in a row takes the
    // hover, so that Qt Quick passes the rows by as it looks for what the
    // pointer is over at each frame; at rest the rows take it again.
    function test_rowsTakeNoHoverWhileTheListMoves() {
        // The refreshed page in place, so that it resets no list while it flicks.
        App.stations.requestRefresh()
        tryVerify(() => App.stations.state.count === 50 && !App.stations.state.isLoading, 5000)
        const list = createTemporaryObject(listComponent, test,
                                           { model: App.stationList, count: 50, hasMore: false })
        const view = child(list, "stationsView")
        tryVerify(() => view.count === 50)
        function hoverFlags(row) {
            return [row.hoverEnabled, findChild(row, "voteButton").hoverEnabled,
                    findChild(row, "copyLinkButton").hoverEnabled, findChild(row, "favoriteButton").hoverEnabled]
        }
        const still = view.itemAtIndex(0)
        compare(hoverFlags(still), [true, true, true, true])
        view.flick(0, -2000)
        verify(view.moving)
        const passing = view.itemAt(200, view.contentY + 100)
        verify(passing)
        compare(hoverFlags(passing), [false, false, false, false])
        tryVerify(() => !view.moving, 5000)
        compare(hoverFlags(view.itemAt(200, view.contentY + 100)), [true, true, true, true])
    }

    // Rows that only pass by in a scroll ask for no picture; once the list
    // is at rest the rows it holds ask for theirs, and a row keeps its
    // picture when the list moves again.
    function test_picturesAreAskedForOnlyAtRest() {
        // The refreshed page in place, so that it resets no list while it flicks.
        App.stations.requestRefresh()
        tryVerify(() => App.stations.state.count === 50 && !App.stations.state.isLoading, 5000)
        const list = createTemporaryObject(listComponent, test,
                                           { model: App.stationList, count: 50, hasMore: false })
        const view = child(list, "stationsView")
        tryVerify(() => view.count === 50)
        function rows() {
            const found = []
            const items = view.contentItem.children
            for (let i = 0; i < items.length; ++i) {
                const item = items[i]
                if (item.station && item.visible && findChild(item, "stationPicture"))
                    found.push(item)
            }
            return found
        }
        const asked = (row) => findChild(row, "stationPicture").source.toString()
        const seenAtRest = new Set()
        let withPictures = 0
        for (const row of rows()) {
            seenAtRest.add(row.station.id)
            compare(asked(row), App.faviconSource(row.station))
            if (asked(row) !== "")
                ++withPictures
        }
        verify(withPictures > 0, "the sample catalogue's first rows have pictures")

        view.flick(0, -6000)
        verify(view.moving)
        tryVerify(() => view.contentY > 1200, 5000)
        let passing = 0
        for (const row of rows()) {
            if (seenAtRest.has(row.station.id)) {
                compare(asked(row), App.faviconSource(row.station), "a picture once asked for is kept")
            } else if (App.faviconSource(row.station) !== "") {
                compare(asked(row), "", row.station.name + " asked for its picture while passing")
                ++passing
            }
        }
        verify(passing > 0, "rows with pictures came into the list while it moved")

        tryVerify(() => !view.moving, 5000)
        for (const row of rows())
            compare(asked(row), App.faviconSource(row.station))
    }
}
