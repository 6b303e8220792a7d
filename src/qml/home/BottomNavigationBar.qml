import QtQuick
import QtQuick.Controls
import Tavuro

// Stations, Favorites and Settings: page tabs, one stop of the Tab chain,
// Left and Right move between them.
Rectangle {
    id: bar

    property int currentIndex: 0
    signal selected(int index)

    // Moves to the next or previous tab and keeps the keyboard focus on it.
    function step(delta) {
        const next = (currentIndex + delta + destinations.length) % destinations.length
        // The focus moves first: the tab it leaves then drops out of the
        // Tab chain without holding the focus.
        const item = tabs.itemAt(next)
        if (item)
            item.forceActiveFocus(Qt.TabFocusReason)
        selected(next)
    }

    // The icon font has no outlined radio or gear: those two are drawn as
    // the outline of the filled glyph while their tab is not selected.
    readonly property var destinations: [
        { label: qsTr("Stations"), icon: "radio", selectedIcon: "radio", outline: true },
        { label: qsTr("Favorites"), icon: "favorite_border", selectedIcon: "favorite", outline: false },
        { label: qsTr("Settings"), icon: "settings", selectedIcon: "settings", outline: true }
    ]

    implicitHeight: 80
    color: Theme.surface

    Row {
        anchors.fill: parent

        Repeater {
            id: tabs

            model: bar.destinations

            TabButton {
                id: destination

                required property var modelData
                required property int index
                readonly property bool isSelected: bar.currentIndex === index

                objectName: "tab" + modelData.label
                width: bar.width / bar.destinations.length
                height: bar.height
                // Only the selected tab is in the Tab chain.
                focusPolicy: isSelected ? Qt.StrongFocus : Qt.ClickFocus
                activeFocusOnTab: isSelected
                // The bar decides which tab is selected, not a click by itself.
                checkable: false
                checked: isSelected
                text: modelData.label
                onClicked: bar.selected(destination.index)
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                Keys.onLeftPressed: bar.step(-1)
                Keys.onRightPressed: bar.step(1)
                background: null
                contentItem: Item {}

                FocusRing {
                    target: indicator
                    cornerRadius: 18
                    shown: destination.visualFocus
                }

                Rectangle {
                    id: indicator

                    anchors.horizontalCenter: parent.horizontalCenter
                    y: 12
                    width: 64
                    height: 32
                    radius: 16
                    color: destination.isSelected ? Theme.alpha(Theme.primary, 0.2) : "transparent"

                    Icon {
                        readonly property bool outlined: !destination.isSelected && destination.modelData.outline

                        objectName: "tabIcon"
                        anchors.centerIn: parent
                        name: destination.isSelected ? destination.modelData.selectedIcon : destination.modelData.icon
                        // An outline: the glyph's edge in the tint, its inside in the bar's colour.
                        color: outlined ? bar.color : destination.isSelected ? Theme.primary : Theme.secondaryText
                        style: outlined ? Text.Outline : Text.Normal
                        styleColor: Theme.secondaryText
                    }
                }
                Text {
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.top: indicator.bottom
                    anchors.topMargin: 4
                    text: destination.modelData.label
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    color: destination.isSelected ? Theme.primary : Theme.secondaryText
                }
            }
        }
    }
}
