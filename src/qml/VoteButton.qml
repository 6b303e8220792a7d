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
    leftPadding: 8
    rightPadding: 8
    topPadding: 4
    bottomPadding: 4
    implicitWidth: row.implicitWidth + leftPadding + rightPadding
    implicitHeight: 40
    onClicked: voteRequested()

    background: Rectangle {
        radius: 16
        color: "white"
        opacity: vote.pressed ? 0.12 : vote.hovered && vote.enabled ? 0.04 : 0
    }
    contentItem: Item {}

    Row {
        id: row

        anchors.centerIn: parent
        spacing: 4

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            // The regular icon font has no outlined thumb; an unvoted thumb
            // is shown dimmed instead.
            name: "thumb_up"
            size: 18
            color: vote.tint
            opacity: vote.hasVoted ? 1 : 0.7
        }
        Text {
            objectName: "voteCount"
            visible: vote.votes > 0
            anchors.verticalCenter: parent.verticalCenter
            text: Format.formatVotes(vote.votes)
            font.pixelSize: 12
            color: vote.tint
        }
    }
}
