import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Window
import Tavuro

ApplicationWindow {
    id: window

    width: 400
    height: 700
    minimumWidth: 350
    minimumHeight: 500
    visible: true
    title: "Tavuro Radio"
    color: Theme.background

    // A right-to-left language mirrors the whole window: the items through
    // LayoutMirroring below, the controls and popups through the locale.
    readonly property bool mirrored: Qt.application.layoutDirection === Qt.RightToLeft
    locale: mirrored ? Qt.locale(Qt.uiLanguage) : Qt.locale()

    Material.theme: Material.Dark
    Material.accent: Theme.primary
    Material.primary: Theme.surface
    Material.background: Theme.surface
    Material.foreground: Theme.text

    // The window opens where the listener left it, at its size, maximised
    // if it was (while that place is on a screen still; else in the middle
    // of the screen under the pointer), after a restart as after the tray.
    Component.onCompleted: {
        const place = App.windowPlace(width, height)
        x = place.x
        y = place.y
        width = place.width
        height = place.height
        normalPlace = place
        openedAt = place
        wasMaximized = App.windowWasMaximized()
        openedMaximized = wasMaximized
        if (wasMaximized)
            visibility = Window.Maximized
        placeKeeping = true
    }

    // The last place and size the window had while neither maximised nor
    // hidden, and whether it was maximised, kept a moment after the
    // listener stops moving it, and at once when it hides.
    property rect normalPlace
    property bool wasMaximized: false
    property bool placeKeeping: false
    property rect openedAt
    property bool openedMaximized: false

    function notePlace() {
        if (!placeKeeping)
            return
        if (visibility === Window.Windowed) {
            normalPlace = Qt.rect(x, y, width, height)
            wasMaximized = false
        } else if (visibility === Window.Maximized) {
            wasMaximized = true
        } else {
            return
        }
        // A window left where it opened writes nothing.
        if (normalPlace !== openedAt || wasMaximized !== openedMaximized)
            placeKeeper.restart()
    }

    function keepPlace() {
        placeKeeper.stop()
        if (placeKeeping)
            App.keepWindowPlace(normalPlace, wasMaximized)
    }

    Timer {
        id: placeKeeper

        interval: 1000
        onTriggered: window.keepPlace()
    }

    onXChanged: notePlace()
    onYChanged: notePlace()
    onWidthChanged: notePlace()
    onHeightChanged: notePlace()
    onVisibilityChanged: notePlace()
    onVisibleChanged: if (!visible && placeKeeper.running) keepPlace()

    Binding {
        target: Theme
        property: "animationsAllowed"
        value: window.visible && window.visibility !== Window.Minimized && window.visibility !== Window.Hidden
    }

    // Whether this window begins with the splash: the first of a run does;
    // one shown again from the tray opens on the pages at once.
    property bool splashWanted: true

    // Set once the pages begin to be made: while the splash holds its logo,
    // or at once without a splash. What only the pages use, the player
    // above all, is first asked for then, not before the first frame.
    property bool pagesStarted: !splashWanted
    // Set when the splash is over; the pages show from then on.
    property bool splashOver: !splashWanted

    // The splash gives way to the pages in the same place, without a
    // transition. The pages are made in the background behind it, hidden,
    // so that they are there the moment it ends; they are named by address
    // so that none of their files is read before the splash is on screen.
    Loader {
        id: splashLoader

        objectName: "splash"
        anchors.fill: parent
        // Until the pages can take its place (on a slow machine, after
        // its own end, fully faded); never for a window shown again.
        active: window.splashWanted && (!window.splashOver || content.status !== Loader.Ready)
        sourceComponent: SplashScreen {
            duration: 1500
            // The logo has grown in and holds still.
            onProgressChanged: if (progress >= 0.3) window.pagesStarted = true
            onFinished: window.splashOver = true
        }
    }

    Loader {
        id: content

        objectName: "pages"
        anchors.fill: parent
        LayoutMirroring.enabled: window.mirrored
        LayoutMirroring.childrenInherit: true
        // Behind the splash, a little at a time between its frames;
        // without one, in the first frame.
        asynchronous: window.splashWanted
        source: window.pagesStarted ? Qt.resolvedUrl("Workspace.qml") : ""
        visible: window.splashOver && status === Loader.Ready
        // Keeps the pages in the keyboard's path from the start.
        focus: true
        onLoaded: if (Object.keys(window.keptScreen).length > 0) item.router.restoreScreen(window.keptScreen)
    }

    // What the screens showed when the last window of this run hid, given
    // at start; and what this one shows, asked for as it hides.
    property var keptScreen: ({})
    function screenState() {
        return content.item ? content.item.router.screenState() : ({})
    }

    Connections {
        target: content.item
        ignoreUnknownSignals: true
        function onToastRequested(text, duration) { window.showToast(text, duration) }
    }

    // A write that failed is told whatever screen is showing.
    Connections {
        target: App
        function onSaveFailed(message) { window.showToast(message, 6000) }
    }
    // So is a chosen sound output that went or came back.
    Connections {
        target: window.pagesStarted ? App.soundOutput : null
        function onNotice(text) { window.showToast(text, 4000) }
    }

    // And what the recording has to say: where it goes, why it stopped.
    Connections {
        target: window.pagesStarted ? App.recorder : null
        function onNotice(text) { window.showToast(text, 5000) }
    }

    // Made on the first message, not at start.
    Loader {
        id: toastLoader

        active: false
        anchors.fill: parent
        LayoutMirroring.enabled: window.mirrored
        LayoutMirroring.childrenInherit: true
        sourceComponent: Toast {
            bottomInset: content.item && content.item.messageInset !== undefined ? content.item.messageInset : 0
            areaWidth: content.item && content.item.messageWidth !== undefined ? content.item.messageWidth : width
        }
    }

    function showToast(text, duration) {
        toastLoader.active = true
        toastLoader.item.show(text, duration)
    }
}
