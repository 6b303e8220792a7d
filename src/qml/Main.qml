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

    Component.onCompleted: {
        const area = App.workAreaUnderPointer()
        x = area.x + Math.round((area.width - width) / 2)
        y = area.y + Math.round((area.height - height) / 2)
    }

    Binding {
        target: Theme
        property: "animationsAllowed"
        value: window.visible && window.visibility !== Window.Minimized && window.visibility !== Window.Hidden
    }

    // Set when the splash gives way to the pages. What only the pages use,
    // the player above all, is first asked for then, not before the first
    // frame.
    property bool pagesStarted: false

    // Whether the pages are made. A window left hidden in the tray lets
    // them go, with the pictures and the objects only they use; shown again,
    // it makes them afresh on the home screen.
    property bool pagesWanted: true

    // The splash gives way to the pages in the same place, without a
    // transition. The pages are named by address so that none of their
    // files is read before the splash is on screen.
    Loader {
        id: content

        active: window.pagesWanted
        anchors.fill: parent
        LayoutMirroring.enabled: window.mirrored
        LayoutMirroring.childrenInherit: true
        sourceComponent: splash
        // Keeps the pages in the keyboard's path from the start.
        focus: true
    }

    Component {
        id: splash

        SplashScreen {
            duration: 1500
            onFinished: {
                window.pagesStarted = true
                content.source = Qt.resolvedUrl("Workspace.qml")
            }
        }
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
