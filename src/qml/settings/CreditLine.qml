import QtQuick
import QtQuick.Controls
import Tavuro

// "by Tavuro", a link to the maker's web site.
Rectangle {
    implicitHeight: line.implicitHeight + 8
    color: Theme.background

    Row {
        id: line

        anchors.centerIn: parent

        Text {
            text: qsTr("by ")
            textFormat: Text.PlainText
            color: Theme.alpha(Theme.secondaryText, 0.5)
            font.pixelSize: 10
        }
        Text {
            text: "Tavuro"
            textFormat: Text.PlainText
            color: Theme.primary
            font.pixelSize: 10
            font.weight: Font.Medium
        }
    }

    // The whole line is the link; the ring marks its words.
    AbstractButton {
        id: link

        objectName: "creditLink"
        anchors.fill: parent
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.Link
        Accessible.name: qsTr("by Tavuro")
        Accessible.description: qsTr("Opens the maker's web site")
        onClicked: App.openWebsite()
        Keys.onReturnPressed: clicked()
        Keys.onEnterPressed: clicked()
        background: null
        contentItem: Item {}
    }

    FocusRing {
        target: line
        anchors.margins: -4
        cornerRadius: 4
        shown: link.visualFocus
    }
}
