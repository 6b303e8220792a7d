import QtQuick
import QtQuick.Controls
import Tavuro

// The page stack: the home screen at the bottom; the search screen opens
// with a fade and scale, the player screen slides up, other pages glide in
// from the right. The page underneath never moves.
StackView {
    id: stack

    // "fadeScale", "slideUp" or "default": how the page on top came in.
    property string route: "default"
    readonly property int enterDuration: route === "fadeScale" ? 250 : 300
    readonly property int exitDuration: route === "fadeScale" ? 200 : route === "slideUp" ? 250 : 300

    signal toastRequested(string text)

    function openPage(component, routeKind) {
        route = routeKind
        push(component)
    }

    function closePage() {
        pop()
    }

    initialItem: HomeScreen {
        onOpenSearch: stack.openPage(searchScreen, "fadeScale")
        onOpenPlayer: stack.openPage(playerScreen, "slideUp")
        onToastRequested: (text) => stack.toastRequested(text)
    }

    Component {
        id: searchScreen

        PlaceholderPage {
            pageTitle: "Search"
            onBack: stack.closePage()
        }
    }

    Component {
        id: playerScreen

        PlaceholderPage {
            pageTitle: "Now Playing"
            onBack: stack.closePage()
        }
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
