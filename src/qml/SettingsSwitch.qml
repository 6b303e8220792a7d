import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// A settings row with a switch: title, subtitle, and the stored value. A
// change is asked for; the switch moves once the setting has been stored.
SwitchDelegate {
    id: row

    property string title
    property string subtitle
    property bool value: false

    signal changeRequested(bool value)

    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 16
    rightPadding: 16
    text: title
    checked: value
    Accessible.description: subtitle
    Material.accent: Theme.primary
    Keys.onReturnPressed: toggle()
    Keys.onEnterPressed: toggle()
    onToggled: {
        const wanted = checked
        checked = Qt.binding(() => row.value)
        row.changeRequested(wanted)
    }

    contentItem: Column {
        rightPadding: row.indicator.width + row.spacing
        spacing: 2

        Text {
            width: parent.width - parent.rightPadding
            text: row.title
            color: Theme.text
            font.pixelSize: 16
            elide: Text.ElideRight
        }
        Text {
            width: parent.width - parent.rightPadding
            text: row.subtitle
            color: Theme.secondaryText
            font.pixelSize: 12
            wrapMode: Text.Wrap
        }
    }

    FocusRing {
        anchors.margins: 2
        radius: 4
    }
}
