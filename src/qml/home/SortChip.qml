import QtQuick
import QtQuick.Controls
import Tavuro

// The order of the list: a chip that opens the four orders.
Chip {
    id: sort

    property string sortBy
    readonly property var current: Format.sortOption(sortBy)

    signal chosen(string key)

    leadingIcon: current.icon
    label: current.label
    onClicked: menu.open()
    Accessible.name: qsTr("Sort: %1").arg(current.label)

    function choose(value) {
        menu.close()
        chosen(value === "__default__" ? "" : value)
    }

    Menu {
        id: menu

        objectName: "sortMenu"
        y: 40
        width: 240

        Repeater {
            model: Format.sortOptions

            MenuItem {
                id: option

                required property var modelData
                readonly property bool isCurrent: option.modelData.key === (sort.sortBy || "")

                height: 48
                text: option.modelData.label
                contentItem: Row {
                    spacing: 8
                    Icon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: option.modelData.icon
                        size: 18
                        color: option.isCurrent ? Theme.primary : Theme.text
                    }
                    Text {
                        anchors.verticalCenter: parent.verticalCenter
                        text: option.modelData.label
                        textFormat: Text.PlainText
                        color: option.isCurrent ? Theme.primary : Theme.text
                        font.pixelSize: 14
                        font.weight: option.isCurrent ? Font.Bold : Font.Normal
                    }
                }
                onTriggered: sort.choose(option.modelData.value)
            }
        }
    }
}
