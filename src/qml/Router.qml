import QtQuick
import QtQuick.Controls
import Tavuro

// The page stack: the home screen at the bottom; the search screen opens
// with a fade and scale, the player screen slides up, other pages glide in
// from the right. The page underneath never moves.
StackView {
    id: stack

    // "fadeScale", "slideUp" or "default": how the page on top came in, or
    // the page leaving went out.
    property string route: "default"
    // How each page above the home screen came in, the top last: a page
    // leaves the way it came, whatever was opened above it meanwhile.
    property var routes: []
    readonly property int enterDuration: route === "fadeScale" ? 250 : 300
    readonly property int exitDuration: route === "fadeScale" ? 200 : route === "slideUp" ? 250 : 300

    signal toastRequested(string text, int duration)
    // The bottom part of the page on top that a message bar leaves clear.
    readonly property real messageInset: currentItem && currentItem.messageInset !== undefined ? currentItem.messageInset : 0

    focus: true

    // The window is wide: the player is a pane beside the stack, not a
    // page, and the mini player gives way to it.
    property bool wide: false
    // Asks the pane beside the stack to take the keyboard (in place of
    // opening the player page).
    signal openPane

    // Without animations (the window hidden), pages change at once.
    readonly property int operation: Theme.animationsAllowed ? StackView.Transition : StackView.Immediate

    // `now`: at once, without the transition (a window made again).
    function openPage(component, routeKind, now) {
        routes.push(routeKind)
        route = routeKind
        push(component, {}, now ? StackView.Immediate : operation)
    }

    function closePage() {
        if (depth > 1) {
            route = routes.pop() || "default"
            pop(operation)
        }
        // The home screen gets the keyboard back where it was.
        if (depth === 1)
            currentItem.forceActiveFocus()
    }

    function openSearch(now) {
        if (depth === 1)
            openPage(searchScreen, "fadeScale", now)
    }

    // The player screen is made once, ahead of need, and kept: it opens
    // without being built each time. It is made in the background as soon
    // as there is a station, which is when the mini player can open it.
    property Item playerPage: null
    property var playerIncubator: null

    function preparePlayer() {
        if (playerPage || playerIncubator || wide)
            return
        const incubator = playerScreen.incubateObject(stack, { visible: false })
        const settle = (status) => {
            if (!stack) // the stack went away first
                return
            if (status === Component.Ready)
                stack.playerPage = incubator.object
            if (status !== Component.Loading)
                stack.playerIncubator = null
        }
        if (incubator.status !== Component.Loading) {
            settle(incubator.status)
            return
        }
        playerIncubator = incubator
        incubator.onStatusChanged = settle
    }

    function openPlayer(now) {
        if (wide) {
            openPane()
            return
        }
        if (depth !== 1)
            return
        preparePlayer()
        if (playerIncubator)
            playerIncubator.forceCompletion()
        openPage(playerPage ? playerPage : playerScreen, "slideUp", now)
    }

    function openHistory(now) {
        openPage(historyScreen, "default", now)
    }

    function openLicences(now) {
        if (depth === 1)
            openPage(licencesScreen, "default", now)
    }

    // The pages open above the home screen and what each holds, and the
    // home screen's own; restoreScreen() opens them again, at once.
    function screenState() {
        const pages = []
        for (let i = 1; i < depth; ++i) {
            const page = get(i, StackView.DontLoad)
            if (page && page.pageState)
                pages.push(page.pageState())
        }
        return { home: get(0).screenState(), pages: pages }
    }

    function restoreScreen(state) {
        if (state.home)
            get(0).restoreScreen(state.home)
        const openers = { search: openSearch, player: openPlayer, history: openHistory, licences: openLicences }
        for (const page of state.pages || []) {
            // A window made wide has the player beside the stack, not in it.
            if (!openers[page.kind] || (page.kind === "player" && wide))
                continue
            const before = depth
            openers[page.kind](true)
            if (depth > before && currentItem.restorePage)
                currentItem.restorePage(page)
        }
    }

    // Grown wide with the player page open: the pane takes over from it,
    // and what was opened above it goes with it.
    onWideChanged: {
        const at = wide && playerPage ? playerPage.StackView.index : -1
        if (at < 1)
            return
        while (depth > at) {
            routes.pop()
            pop(StackView.Immediate)
        }
        route = "default"
        currentItem.forceActiveFocus()
    }

    Connections {
        target: App.player
        function onStateChanged() { if (App.player.state.hasStation) stack.preparePlayer() }
    }

    initialItem: HomeScreen {
        playerBeside: stack.wide
        onOpenSearch: stack.openSearch()
        onOpenPlayer: stack.openPlayer()
        onOpenLicences: stack.openLicences()
        onToastRequested: (text, duration) => stack.toastRequested(text, duration)
    }

    Component {
        id: searchScreen

        SearchScreen {
            onBack: stack.closePage()
            onToastRequested: (text) => stack.toastRequested(text, 2000)
            onStationChosen: (station) => {
                App.player.requestPlay(station)
                stack.closePage()
            }
        }
    }

    Component {
        id: playerScreen

        PlayerScreen {
            onBack: stack.closePage()
            onToastRequested: (text) => stack.toastRequested(text, 2000)
            onOpenHistory: stack.openHistory()
        }
    }

    // Made when opened and dropped when closed, its text with it.
    Component {
        id: licencesScreen

        LicencesScreen {
            onBack: stack.closePage()
        }
    }

    Component {
        id: historyScreen

        HistoryScreen {
            onBack: stack.closePage()
            onToastRequested: (text) => stack.toastRequested(text, 2000)
        }
    }

    // Keys that work on every page. Space plays or pauses wherever the
    // focus is, except in a text field, which types it, and in a dialog,
    // which keeps the keyboard to itself; buttons press on Enter.
    Shortcut {
        sequence: "Space"
        onActivated: App.player.requestTogglePlayPause()
    }

    // Records the station playing, or stops recording.
    Shortcut {
        sequence: "Ctrl+R"
        onActivated: App.recorder.toggle()
    }

    Shortcut {
        sequences: ["Esc", "Alt+Left", "Back"]
        enabled: stack.depth > 1 && !stack.busy
        onActivated: stack.closePage()
    }
    Shortcut {
        sequences: [StandardKey.Find]
        onActivated: stack.openSearch()
    }
    // The window answers the media keys itself, also where no system media
    // service passes them on.
    // Many keyboards have one play key, sent as Play: it pauses too.
    Shortcut {
        sequence: "Media Play"
        context: Qt.ApplicationShortcut
        onActivated: App.player.requestTogglePlayPause()
    }
    Shortcut {
        sequence: "Media Pause"
        context: Qt.ApplicationShortcut
        onActivated: App.player.requestPause()
    }
    Shortcut {
        sequence: "Toggle Media Play/Pause"
        context: Qt.ApplicationShortcut
        onActivated: App.player.requestTogglePlayPause()
    }
    Shortcut {
        sequence: "Media Stop"
        context: Qt.ApplicationShortcut
        onActivated: App.player.requestStop()
    }

    pushEnter: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "opacity"
                from: stack.route === "slideUp" ? 1 : 0
                to: 1
                duration: stack.enterDuration
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "scale"
                from: stack.route === "fadeScale" ? 0.95 : 1
                to: 1
                duration: stack.enterDuration
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "x"
                from: stack.route === "default" ? stack.width * 0.05 : 0
                to: 0
                duration: stack.enterDuration
                easing.type: Easing.OutCubic
            }
            NumberAnimation {
                property: "y"
                from: stack.route === "slideUp" ? stack.height : 0
                to: 0
                duration: stack.enterDuration
                easing.type: Easing.OutCubic
            }
        }
    }
    pushExit: Transition {
        PauseAnimation { duration: stack.enterDuration }
    }
    popEnter: Transition {
        PauseAnimation { duration: stack.exitDuration }
    }
    // Leaving runs the same curve backwards in time.
    popExit: Transition {
        ParallelAnimation {
            NumberAnimation {
                property: "opacity"
                from: 1
                to: stack.route === "slideUp" ? 1 : 0
                duration: stack.exitDuration
                easing.type: Easing.InCubic
            }
            NumberAnimation {
                property: "scale"
                from: 1
                to: stack.route === "fadeScale" ? 0.95 : 1
                duration: stack.exitDuration
                easing.type: Easing.InCubic
            }
            NumberAnimation {
                property: "x"
                from: 0
                to: stack.route === "default" ? stack.width * 0.05 : 0
                duration: stack.exitDuration
                easing.type: Easing.InCubic
            }
            NumberAnimation {
                property: "y"
                from: 0
                to: stack.route === "slideUp" ? stack.height : 0
                duration: stack.exitDuration
                easing.type: Easing.InCubic
            }
        }
    }
}
