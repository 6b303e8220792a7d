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

    Material.theme: Material.Dark
    Material.accent: Theme.primary
    Material.primary: Theme.surface
    Material.background: Theme.surface
    Material.foreground: Theme.text

    Component.onCompleted: {
        x = Screen.virtualX + (Screen.width - width) / 2
        y = Screen.virtualY + (Screen.height - height) / 2
    }

    Binding {
        target: Theme
        property: "animationsAllowed"
        value: window.visible && window.visibility !== Window.Minimized && window.visibility !== Window.Hidden
    }

    // The splash gives way to the pages in the same place, without a transition.
    Loader {
        id: content

        anchors.fill: parent
        sourceComponent: splash
    }

    Component {
        id: splash

        SplashScreen {
            duration: 1500
            onFinished: content.sourceComponent = pages
        }
    }

    Component {
        id: pages

        Router {
            onToastRequested: (text) => toast.show(text)
        }
    }

    Toast {
        id: toast
    }
}
