import QtQuick
import QtQuick.Controls
import Tavuro

// The pages in the window. Narrower than Theme.wideWidth it is the page
// stack alone, one column, the player a page that slides up over it. From
// there on it is a desktop window: the stack on the left, no wider than a
// list reads well, and the player always beside it as a pane, in place of
// the mini player and the player page.
Item {
    id: workspace

    signal toastRequested(string text, int duration)

    readonly property bool wide: width >= Theme.wideWidth
    // Whether the pane shows the player or that nothing plays yet.
    property bool hasStation: App.player.state.hasStation
    readonly property alias router: router
    readonly property alias pane: pane

    // The message bar stays above the bottom strip of the page on the left,
    // and over the left column only, so it never covers the player's controls.
    readonly property real messageInset: router.messageInset
    readonly property real messageWidth: router.width

    // What the window's keyboard focus starts on.
    focus: true

    Router {
        id: router

        width: workspace.wide ? workspace.width - pane.width - 1 : workspace.width
        height: workspace.height
        focus: true
        wide: workspace.wide
        onToastRequested: (text, duration) => workspace.toastRequested(text, duration)
        onOpenPane: pane.takeFocus()
    }

    Rectangle {
        objectName: "paneDivider"
        visible: workspace.wide
        x: router.width
        width: 1
        height: workspace.height
        color: Theme.raised
    }

    Item {
        id: pane

        objectName: "playerPane"
        visible: workspace.wide
        x: workspace.width - width
        width: Math.max(Theme.paneWidth, workspace.width - Theme.wideWidth)
        height: workspace.height
        Accessible.role: Accessible.Pane
        Accessible.name: qsTr("Player")

        // The player is built in the background: asked before it is whole,
        // it takes the keyboard once it is.
        property bool focusWhenLoaded: false
        function takeFocus() {
            focusWhenLoaded = !player.item
            if (player.item)
                player.item.takeFocus()
        }

        // Made in the background as soon as the window is wide, so that the
        // first station shows in it without waiting for it to be built;
        // dropped while the window is narrow.
        Loader {
            id: player

            anchors.fill: parent
            active: workspace.wide
            asynchronous: true
            visible: workspace.hasStation
            // A window narrowed meanwhile has no pane to give the keyboard to.
            onActiveChanged: if (!active) pane.focusWhenLoaded = false
            onLoaded: {
                if (pane.focusWhenLoaded && item) {
                    pane.focusWhenLoaded = false
                    item.takeFocus()
                }
            }
            sourceComponent: PlayerScreen {
                inPane: true
                onToastRequested: (text) => workspace.toastRequested(text, 2000)
                onOpenHistory: router.openHistory()
            }
        }

        Column {
            objectName: "nothingPlaying"
            visible: !workspace.hasStation
            anchors.centerIn: parent
            width: parent.width - 48
            spacing: 12

            Icon {
                anchors.horizontalCenter: parent.horizontalCenter
                name: "radio"
                size: 48
                color: Theme.secondaryText
            }
            Text {
                width: parent.width
                text: qsTr("Nothing playing")
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: 18
                horizontalAlignment: Text.AlignHCenter
            }
            Text {
                width: parent.width
                text: qsTr("Choose a station to listen to it here.")
                textFormat: Text.PlainText
                color: Theme.secondaryText
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }
        }
    }
}
