import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// The sound output to play on: "System default" or one of the outputs the
// player lists, by their readable names. A choice is stored as a setting and
// followed at once; an output that is gone stays listed as not connected.
Item {
    id: row

    readonly property var choices: App.soundOutput.choices
    readonly property string chosen: App.settings.state.audioDevice

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column

        x: 16
        y: 8
        width: row.width - 32
        spacing: 4

        Text {
            width: parent.width
            text: qsTr("Sound output")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 16
            elide: Text.ElideRight
        }
        ComboBox {
            id: box

            objectName: "soundOutputBox"
            width: parent.width
            model: row.choices
            textRole: "description"
            valueRole: "name"
            currentIndex: Math.max(0, indexOfValue(row.chosen))
            Accessible.name: qsTr("Sound output")
            // Up and Down choose in place; Enter opens the list (Space plays
            // or pauses everywhere, as on every other control).
            Keys.onReturnPressed: (event) => { if (!popup.visible) popup.open(); else event.accepted = false }
            Keys.onEnterPressed: (event) => { if (!popup.visible) popup.open(); else event.accepted = false }
            onActivated: App.settings.requestApply("audioDevice", currentValue)
            // Keep showing the stored choice when the list changes under it.
            onModelChanged: currentIndex = Math.max(0, indexOfValue(row.chosen))
            // The style's own entry reads a name that looks like markup as
            // markup, and an output's name may come from the device itself.
            delegate: MenuItem {
                id: choice

                required property var modelData
                required property int index
                width: ListView.view.width
                text: modelData[box.textRole]
                Material.foreground: box.currentIndex === index ? ListView.view.contentItem.Material.accent
                                                                : ListView.view.contentItem.Material.foreground
                highlighted: box.highlightedIndex === index
                hoverEnabled: box.hoverEnabled
                contentItem: Text {
                    text: choice.text
                    font: choice.font
                    color: choice.enabled ? choice.Material.foreground : choice.Material.hintTextColor
                    elide: Text.ElideRight
                    verticalAlignment: Text.AlignVCenter
                    textFormat: Text.PlainText
                }
            }

            FocusRing { target: box }
        }
    }
}
