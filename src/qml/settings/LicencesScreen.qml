import QtQuick
import QtQuick.Controls
import Tavuro

// The open-source licences of the software this build carries, as plain
// text: the notices, then every licence and copyright text they name. The
// text is read when the page is made and goes with it. Up and Down scroll it
// a few lines, Page Up and Page Down a screenful, Home and End to its ends.
Page {
    id: screen

    signal back

    function pageState() { return { kind: "licences", y: texts.contentY } }
    function restorePage(state) { Scroll.restore(texts, state.y) }

    objectName: "licencesScreen"
    Accessible.name: qsTr("Open-source licences")
    StackView.onActivated: texts.forceActiveFocus(Qt.TabFocusReason)

    background: Rectangle { color: Theme.background }

    LicenceNotices { id: notices }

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
            anchors.right: parent.right
            anchors.rightMargin: 16
            anchors.verticalCenter: parent.verticalCenter
            text: qsTr("Open-source licences")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 20
            font.weight: Font.Medium
            elide: Text.ElideRight
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
    }

    ListView {
        id: texts

        objectName: "licencesText"
        anchors.fill: parent
        anchors.margins: 4
        clip: true
        model: notices.paragraphs
        spacing: 12
        topMargin: 8
        bottomMargin: 16
        activeFocusOnTab: true
        boundsBehavior: Flickable.StopAtBounds
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Licence texts")

        // Scrolls by DY, within the text and its margins.
        function scrollBy(dy) {
            const top = originY - topMargin
            const bottom = Math.max(top, originY + contentHeight + bottomMargin - height)
            contentY = Math.max(top, Math.min(contentY + dy, bottom))
        }

        Keys.onPressed: (event) => {
            if (event.modifiers !== Qt.NoModifier)
                return
            const step = 48
            const page = Math.max(step, height - step)
            switch (event.key) {
            case Qt.Key_Up: scrollBy(-step); break
            case Qt.Key_Down: scrollBy(step); break
            case Qt.Key_PageUp: scrollBy(-page); break
            case Qt.Key_PageDown: scrollBy(page); break
            // The view's own jump leaves out the margins: the rest goes after.
            case Qt.Key_Home: positionViewAtBeginning(); scrollBy(-height); break
            case Qt.Key_End: positionViewAtEnd(); scrollBy(height); break
            default: return
            }
            event.accepted = true
        }

        ScrollBar.vertical: ScrollBar {}

        delegate: Text {
            required property string modelData

            // "# " and "## " open the notices' headings and each text's name.
            readonly property bool heading: /^#{1,2} /.test(modelData)

            width: ListView.view.width - 24
            x: 12
            text: heading ? modelData.replace(/^#+ /, "") : modelData
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: heading ? Theme.text : Theme.secondaryText
            font.pixelSize: heading ? 16 : 13
            font.weight: heading ? Font.Medium : Font.Normal
            topPadding: heading ? 8 : 0
            Accessible.role: heading ? Accessible.Heading : Accessible.StaticText
            Accessible.name: text
        }
    }

    // The keys scroll the text while it has the focus, which the ring shows.
    FocusRing {
        target: texts
        anchors.margins: 0
        cornerRadius: 4
        shown: texts.activeFocus
    }
}
