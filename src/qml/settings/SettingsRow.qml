import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// One row of the settings list: an action, a line of information, a link or
// a page of its own.
ItemDelegate {
    id: row

    // "action", "info", "link" (to a web site) or "page" (opens a page).
    property string kind: "info"
    property string title
    property string subtitle
    // The trailing text of an info or link row.
    property string trailing

    width: ListView.view ? ListView.view.width : implicitWidth
    leftPadding: 16
    rightPadding: 16
    // Delegates take no focus by default; actions and links must.
    focusPolicy: kind === "info" ? Qt.NoFocus : Qt.StrongFocus
    hoverEnabled: kind !== "info"
    down: kind === "info" ? false : undefined
    Accessible.name: kind === "info" ? title + ": " + trailing : title
    Accessible.description: subtitle
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    contentItem: Item {
        implicitHeight: Math.max(texts.implicitHeight, 40)

        Icon {
            id: leading

            visible: row.kind === "action"
            anchors.verticalCenter: parent.verticalCenter
            name: "delete_outline"
            color: Theme.error
        }

        Column {
            id: texts

            anchors.left: leading.visible ? leading.right : parent.left
            anchors.leftMargin: leading.visible ? 32 : 0
            anchors.right: trailingItem.left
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
                visible: row.subtitle !== ""
                width: parent.width
                text: row.subtitle
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.pixelSize: 12
                wrapMode: Text.Wrap
            }
        }

        Item {
            id: trailingItem

            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            width: row.kind === "action" ? 0 : trailingRow.width
            height: parent.height

            Row {
                id: trailingRow

                visible: row.kind !== "action"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4

                Text {
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.trailing
                    color: row.kind === "link" ? Theme.primary : Theme.secondaryText
                    font.pixelSize: 14
                    textFormat: Text.PlainText
                }
                Icon {
                    visible: row.kind === "link" || row.kind === "page"
                    anchors.verticalCenter: parent.verticalCenter
                    name: row.kind === "page" ? "chevron_right" : "open_in_new"
                    size: row.kind === "page" ? 24 : 16
                    color: row.kind === "page" ? Theme.secondaryText : Theme.primary
                }
            }
        }
    }

    FocusRing {
        anchors.margins: 2
        cornerRadius: 4
    }
}
