import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// The stations played last, one click from playing again, and the titles
// heard, newest first, with their station and time. A title can be copied;
// the whole history can be cleared after a confirmation.
Page {
    id: screen

    signal back
    signal toastRequested(string text)

    function pageState() { return { kind: "history", y: songs.contentY } }
    function restorePage(state) { Scroll.restore(songs, state.y) }

    objectName: "historyScreen"
    Accessible.name: qsTr("Song history")
    StackView.onActivated: (songs.count > 0 ? songs : recent.visible ? recent.list : backButton)
                           .forceActiveFocus(Qt.TabFocusReason)

    readonly property bool empty: App.history.count === 0 && App.recentStations.count === 0

    background: Rectangle { color: Theme.background }

    function copyRow(row) {
        App.history.copy(row)
        toastRequested(qsTr("Copied to clipboard"))
    }

    header: Item {
        implicitHeight: 56

        IconButton {
            id: backButton

            objectName: "backButton"
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "arrow_back"
            iconColor: Theme.text
            accessibleName: qsTr("Back")
            onClicked: screen.back()
        }
        Text {
            anchors.left: backButton.right
            anchors.leftMargin: 8
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Song history")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.Medium
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        IconButton {
            objectName: "clearHistoryButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            visible: !screen.empty
            iconName: "delete_sweep"
            iconColor: Theme.text
            accessibleName: qsTr("Clear history")
            onClicked: confirm.open()
        }
    }

    Column {
        objectName: "emptyHistory"
        visible: screen.empty
        anchors.centerIn: parent
        width: parent.width - 48
        spacing: 12

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "history"
            size: 48
            color: Theme.secondaryText
        }
        Text {
            width: parent.width
            text: qsTr("No songs yet")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 18
            horizontalAlignment: Text.AlignHCenter
        }
        Text {
            width: parent.width
            text: qsTr("The stations you play and the titles you hear appear here.")
            textFormat: Text.PlainText
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    RecentStationsStrip {
        id: recent

        objectName: "recentStations"
        width: parent.width
        visible: App.recentStations.count > 0
    }

    ListView {
        id: songs

        objectName: "historyList"
        anchors.fill: parent
        anchors.topMargin: recent.visible ? recent.height + 8 : 0
        visible: count > 0
        clip: true
        model: App.history
        reuseItems: true
        activeFocusOnTab: true
        keyNavigationEnabled: true
        onActiveFocusChanged: if (activeFocus && currentIndex < 0 && count > 0) currentIndex = 0
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Songs heard")
        Keys.onPressed: (event) => ListKeys.handle(songs, event)

        delegate: ItemDelegate {
            id: row

            required property int index
            required property string title
            required property string artist
            required property string stationName
            required property string timeText

            width: ListView.view.width
            implicitHeight: 64
            leftPadding: 16
            rightPadding: 4
            focusPolicy: Qt.NoFocus
            hoverEnabled: false
            Accessible.role: Accessible.ListItem
            Accessible.name: (artist !== "" ? qsTr("%1 by %2, on %3, %4").arg(title).arg(artist) : qsTr("%1, on %2, %3").arg(title)).arg(stationName).arg(timeText)
            Accessible.description: qsTr("Press Enter to copy the title")
            Keys.onReturnPressed: screen.copyRow(index)
            Keys.onEnterPressed: screen.copyRow(index)
            Keys.onRightPressed: copyButton.forceActiveFocus(Qt.TabFocusReason)

            background: Rectangle { color: "transparent" }

            FocusRing {
                target: row
                anchors.margins: 2
                cornerRadius: 4
                shown: row.activeFocus && row.Window.activeFocusItem === row
            }

            contentItem: Item {
                Column {
                    anchors.left: parent.left
                    anchors.right: when.left
                    anchors.rightMargin: 8
                    anchors.verticalCenter: parent.verticalCenter
                    spacing: 2

                    Text {
                        width: parent.width
                        text: row.title
                        color: Theme.text
                        font.pixelSize: 16
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText

                        TruncationTip {}
                    }
                    Text {
                        width: parent.width
                        text: (row.artist !== "" ? row.artist + " • " : "") + row.stationName
                        color: Theme.secondaryText
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                        textFormat: Text.PlainText

                        TruncationTip {}
                    }
                }
                Text {
                    id: when

                    anchors.right: copyButton.left
                    anchors.verticalCenter: parent.verticalCenter
                    text: row.timeText
                    textFormat: Text.PlainText
                    color: Theme.secondaryText
                    font.pixelSize: 12
                }
                IconButton {
                    id: copyButton

                    objectName: "copyTitleButton"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    focusPolicy: Qt.NoFocus
                    iconName: "content_copy"
                    iconSize: 20
                    accessibleName: qsTr("Copy title")
                    Keys.onLeftPressed: row.forceActiveFocus(Qt.TabFocusReason)
                    onClicked: screen.copyRow(row.index)
                }
            }
        }
    }

    ConfirmDialog {
        id: confirm

        objectName: "clearHistoryDialog"
        title: qsTr("Clear history?")
        text: qsTr("This removes every station and song from the history. Your favorites stay.")
        confirmText: qsTr("Clear")
        confirmName: "confirmClearButton"
        onClosed: songs.count > 0 ? songs.forceActiveFocus() : backButton.forceActiveFocus()
        onAccepted: {
            App.history.clear()
            App.recentStations.clear()
            screen.toastRequested(qsTr("History cleared"))
        }
    }
}
