import QtQuick
import QtQuick.Controls
import Tavuro

// A thumb and the vote count; it stops reacting once the user has voted.
AbstractButton {
    id: vote

    property int votes: 0
    property bool hasVoted: false
    readonly property color tint: hasVoted ? Theme.primary : Theme.secondaryText

    signal voteRequested

    enabled: !hasVoted
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: qsTr("Vote")
    Accessible.description: hasVoted ? qsTr("Voted") : qsTr("%n votes", "", votes)
    // Hovered even once voted, so the tooltip still says why it is inert.
    hoverEnabled: true
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: 40
    onClicked: voteRequested()

    background: Rectangle {
        // Square while hidden, as the focus ring is: no picture of its corners.
        radius: visible ? 16 : 0
        color: "white"
        opacity: vote.pressed ? 0.12 : vote.hovered && vote.enabled ? 0.04 : 0
        visible: opacity > 0
    }

    FocusRing {
        cornerRadius: 18
    }
    HoverTip {
        shown: vote.hovered
        text: vote.hasVoted ? qsTr("Voted") : qsTr("Vote")
    }
    contentItem: Item {}

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 4

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            // The outlined thumb is "thumb_up_off_alt" in this icon font.
            name: vote.hasVoted ? "thumb_up" : "thumb_up_off_alt"
            size: 18
            color: vote.tint
        }
        Text {
            objectName: "voteCount"
            visible: vote.votes > 0
            anchors.verticalCenter: parent.verticalCenter
            text: Format.formatVotes(vote.votes)
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: vote.tint
        }
    }
}
