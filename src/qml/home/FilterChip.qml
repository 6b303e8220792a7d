import QtQuick
import QtQuick.Controls
import Tavuro

// A genre or country filter: a chip that opens the list of choices.
Chip {
    id: filter

    property bool active: false
    // FilterItem records: name and count.
    property var items: []
    // What the closed chip offers, for a screen reader: "Choose a genre".
    property string chooseText

    signal chosen(string name)
    signal cleared

    backgroundColor: active ? Theme.primary : Theme.raised
    labelColor: active ? "white" : Theme.secondaryText
    leadingIcon: active ? "" : "arrow_drop_down"
    trailingIcon: active ? "close" : ""
    onTrailingClicked: cleared()
    onClicked: menu.open()
    Accessible.name: active ? qsTr("%1 filter").arg(label) : label
    Accessible.description: active ? qsTr("Press Delete to clear this filter") : chooseText
    Keys.onPressed: (event) => {
        if (active && (event.key === Qt.Key_Delete || event.key === Qt.Key_Backspace)) {
            cleared()
            event.accepted = true
        }
    }

    // The menu's choice: "__clear__" clears, anything else is a name.
    function choose(value) {
        menu.close()
        if (value === "__clear__")
            cleared()
        else
            chosen(value)
    }

    Menu {
        id: menu

        objectName: "filterMenu"
        y: 40
        width: 260
        // Entries are made when the menu opens, from the current items.
        Instantiator {
            active: menu.visible && filter.active
            delegate: MenuItem {
                height: 48
                text: qsTr("Clear filter")
                contentItem: Row {
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: "clear"
                        size: 18
                        color: Theme.text
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: qsTr("Clear filter")
                        textFormat: Text.PlainText
                        color: Theme.text
                        font.pixelSize: 14
                    }
                }
                onTriggered: filter.choose("__clear__")
            }
            onObjectAdded: (index, object) => menu.insertItem(0, object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
        Instantiator {
            model: menu.visible ? filter.items : []
            delegate: MenuItem {
                id: entry

                required property var modelData
                height: 48
                text: modelData.name
                Accessible.description: qsTr("%n stations", "", modelData.count)
                contentItem: Item {
                    implicitHeight: 48
                    Text {
                        anchors.left: parent.left
                        anchors.right: count.left
                        anchors.rightMargin: 8
                        anchors.verticalCenter: parent.verticalCenter
                        text: entry.modelData.name
                        color: Theme.text
                        font.pixelSize: 14
                        elide: Text.ElideRight
                        textFormat: Text.PlainText

                        TruncationTip {}
                    }
                    Text {
                        id: count

                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        text: String(entry.modelData.count)
                        textFormat: Text.PlainText
                        color: Theme.secondaryText
                        font.pixelSize: 12
                    }
                }
                onTriggered: filter.choose(entry.modelData.name)
            }
            onObjectAdded: (index, object) => menu.addItem(object)
            onObjectRemoved: (index, object) => menu.removeItem(object)
        }
    }
}
