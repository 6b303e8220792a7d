import QtQuick
import QtQuick.Controls
import Tavuro

// A small rounded label button with optional icons on either side.
AbstractButton {
    id: chip

    property string label
    property string leadingIcon
    property string trailingIcon
    property int leadingIconSize: 18
    property int trailingIconSize: 16
    property color backgroundColor: Theme.raised
    property color labelColor: Theme.secondaryText
    property color iconColor: Theme.secondaryText

    signal trailingClicked

    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: label
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    implicitHeight: 32
    implicitWidth: content.implicitWidth + 16
    leftPadding: 8
    rightPadding: 8

    background: Rectangle {
        radius: 8
        color: chip.backgroundColor
        Rectangle {
            anchors.fill: parent
            radius: 8
            color: "white"
            opacity: chip.pressed ? 0.12 : chip.hovered ? 0.04 : 0
        }
        FocusRing {
            cornerRadius: 10
            shown: chip.visualFocus
        }
    }

    contentItem: Item {}

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 4

        Icon {
            visible: chip.leadingIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: chip.leadingIcon
            size: chip.leadingIconSize
            color: chip.iconColor
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: chip.label
            color: chip.labelColor
            font.pixelSize: 14
            textFormat: Text.PlainText
        }
        Icon {
            visible: chip.trailingIcon !== ""
            anchors.verticalCenter: parent.verticalCenter
            name: chip.trailingIcon
            size: chip.trailingIconSize
            color: "white"

            // Takes the press itself, so the chip under it does not also
            // count a click; a little larger than the glyph to be easy to hit.
            MouseArea {
                objectName: "chipTrailing"
                anchors.fill: parent
                anchors.margins: -6
                onClicked: chip.trailingClicked()
            }
        }
    }
}
