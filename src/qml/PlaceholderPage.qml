import QtQuick
import QtQuick.Controls
import Tavuro

// A page that is not built yet: its title and a way back.
Page {
    id: page

    property string pageTitle
    signal back

    background: Rectangle { color: Theme.background }

    header: ToolBar {
        background: Rectangle { color: Theme.surface }

        Row {
            anchors.verticalCenter: parent.verticalCenter
            spacing: 8

            IconButton {
                iconName: "arrow_back"
                iconColor: Theme.text
                onClicked: page.back()
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: page.pageTitle
                color: Theme.text
                font.pixelSize: 20
                font.weight: Font.Medium
            }
        }
    }
}
