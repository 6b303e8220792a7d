import QtQuick
import QtQuick.Controls
import Tavuro

// A station the listener added: marked as their own, played by a click or
// Enter; Right reaches its Edit and Remove buttons, Left comes back.
ItemDelegate {
    id: row

    required property var station
    required property string name
    required property string host

    signal editRequested
    signal removeRequested

    readonly property var currentStation: App.currentStation.value
    readonly property bool isCurrent: !!currentStation && currentStation.id === station.id
    readonly property bool playing: isCurrent && App.isPlaying.value

    implicitHeight: Theme.rowHeight
    leftPadding: 16
    rightPadding: 4
    // The list hands the focus to its current row; a click does not take it.
    focusPolicy: Qt.NoFocus
    hoverEnabled: true
    Accessible.role: Accessible.ListItem
    Accessible.name: (playing ? qsTr("%1, your station, %2, playing") : isCurrent ? qsTr("%1, your station, %2, current station") : qsTr("%1, your station, %2")).arg(name).arg(host)
    Accessible.description: qsTr("Press Enter to play; Right arrow for Edit and Remove")
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onRightPressed: editButton.forceActiveFocus(Qt.TabFocusReason)
    onClicked: App.player.requestPlay(station)

    background: RowBackground { row: row }

    FocusRing {
        target: row
        anchors.margins: 2
        cornerRadius: 4
        shown: row.activeFocus && row.Window.activeFocusItem === row
    }

    contentItem: Item {
        // The mark of a station of one's own: a link where the catalogue's
        // stations show their picture.
        Rectangle {
            id: mark

            objectName: "ownMark"
            width: 56
            height: 56
            radius: 12
            anchors.verticalCenter: parent.verticalCenter
            color: Theme.raised
            border.color: row.playing ? Theme.primary : "transparent"
            border.width: 2

            Icon {
                anchors.centerIn: parent
                name: row.playing ? "equalizer" : "link"
                size: 28
                color: Theme.primary
            }
        }
        Column {
            anchors.left: mark.right
            anchors.leftMargin: 16
            anchors.right: editButton.left
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            spacing: 4

            Text {
                width: parent.width
                text: row.name
                color: row.isCurrent ? Theme.primary : Theme.text
                font.pixelSize: 16
                font.weight: Font.Medium
                elide: Text.ElideRight
                maximumLineCount: 1
                textFormat: Text.PlainText

                TruncationTip {}
            }
            Row {
                width: parent.width
                spacing: 6

                Rectangle {
                    width: yours.implicitWidth + 12
                    height: yours.implicitHeight + 4
                    radius: height / 2
                    color: "transparent"
                    border.color: Theme.primary
                    border.width: 1

                    Text {
                        id: yours

                        anchors.centerIn: parent
                        text: qsTr("Your station")
                        textFormat: Text.PlainText
                        color: Theme.primary
                        font.pixelSize: 11
                    }
                }
                Text {
                    width: parent.width - x
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.host
                    color: Theme.secondaryText
                    font.pixelSize: 12
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    textFormat: Text.PlainText

                    TruncationTip {}
                }
            }
        }
        IconButton {
            id: editButton

            objectName: "editOwnButton"
            anchors.right: removeButton.left
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            iconName: "edit"
            iconSize: 22
            accessibleName: qsTr("Edit %1").arg(row.name)
            Keys.onLeftPressed: row.forceActiveFocus(Qt.TabFocusReason)
            Keys.onRightPressed: removeButton.forceActiveFocus(Qt.TabFocusReason)
            onClicked: row.editRequested()
        }
        IconButton {
            id: removeButton

            objectName: "removeOwnButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            focusPolicy: Qt.NoFocus
            iconName: "delete"
            iconSize: 22
            accessibleName: qsTr("Remove %1").arg(row.name)
            Keys.onLeftPressed: editButton.forceActiveFocus(Qt.TabFocusReason)
            onClicked: row.removeRequested()
        }
    }
}
