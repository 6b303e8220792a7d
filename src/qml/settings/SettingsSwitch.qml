import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// A settings row with a switch: title, subtitle, and the stored value of
// the setting it names (a row of the settings table). A change is asked of
// the settings controller; the switch moves once the setting has been stored.
// The switch itself takes the keyboard and carries the row's name, so a
// screen reader hears a check box with its state.
ItemDelegate {
    id: row

    property string title
    property string subtitle
    // The setting's name, as the settings record calls it ("playOnStart").
    property string setting
    property bool value: setting !== "" && App.settings.state[setting] === true
    readonly property alias isOn: toggle.checked

    signal changeRequested(bool value)

    onChangeRequested: (value) => {
        if (setting !== "")
            App.settings.requestApply(setting, value)
    }

    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.NoFocus
    Accessible.ignored: true
    onClicked: row.changeRequested(!row.value)

    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, toggle.implicitHeight)

        Column {
            id: texts

            anchors.left: parent.left
            anchors.right: toggle.left
            anchors.rightMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            spacing: 2

            Text {
                width: parent.width
                text: row.title
                textFormat: Text.PlainText
                color: Theme.text
                font.pixelSize: 16
                // A longer name, as in other languages, takes a second line.
                wrapMode: Text.Wrap
            }
            Text {
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }

        Switch {
            id: toggle

            objectName: "toggle"
            anchors.right: parent.right
            anchors.rightMargin: -8
            anchors.verticalCenter: parent.verticalCenter
            checked: row.value
            focusPolicy: Qt.StrongFocus
            Accessible.name: row.title
            Accessible.description: row.subtitle
            Material.accent: Theme.primary
            Keys.onReturnPressed: toggle.toggled()
            Keys.onEnterPressed: toggle.toggled()
            onToggled: {
                // The stored value decides; the switch follows it.
                checked = Qt.binding(() => row.value)
                row.changeRequested(!row.value)
            }
        }
    }

    FocusRing {
        anchors.margins: 2
        cornerRadius: 4
        shown: toggle.visualFocus
    }
}
