import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// The stations of the listener's own, as the second section of the
// favourites page, under their heading; the page scrolls them with the
// favourites. Ends with the button that adds one.
Column {
    id: section

    // The page's scrolling area: what a screenful is for Page Up and Down.
    required property Item viewport
    // Whether favourites are listed above, to be set apart from.
    property bool belowFavorites: false
    readonly property alias list: ownList

    signal addRequested
    signal editRequested(var stationId, string name, string url)
    signal removeRequested(var stationId, string name)

    objectName: "ownSection"

    Rectangle {
        width: parent.width
        height: 1
        visible: ownList.count > 0 && section.belowFavorites
        color: Theme.raised
    }
    Text {
        objectName: "ownHeading"
        visible: ownList.count > 0
        x: 16
        height: visible ? 40 : 0
        verticalAlignment: Text.AlignVCenter
        text: qsTr("Your stations")
        textFormat: Text.PlainText
        color: Theme.secondaryText
        font.pixelSize: 14
        font.weight: Font.Medium
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    ListView {
        id: ownList

        objectName: "ownStationsView"
        width: parent.width
        height: contentHeight
        // The page scrolls; the list only lays its rows out, and makes those in view.
        interactive: false
        displayMarginBeginning: -rowsInView.hiddenAbove
        displayMarginEnd: -rowsInView.hiddenBelow
        RowsInView { id: rowsInView; list: ownList; page: section.viewport; top: section.y + ownList.y }
        model: App.ownStations
        activeFocusOnTab: count > 0
        keyNavigationEnabled: true
        // Coming back to the list lands on its row, not on the row's button
        // that had the focus last.
        onActiveFocusChanged: {
            if (!activeFocus || count === 0)
                return
            if (currentIndex < 0)
                currentIndex = 0
            if (currentItem)
                currentItem.forceActiveFocus(Qt.TabFocusReason)
        }
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Your stations")
        Keys.onPressed: (event) => ListKeys.handle(ownList, event, section.viewport)

        delegate: OwnStationRow {
            id: ownRow

            required property var stationId
            required property string url
            required property int index

            width: ownList.width
            onEditRequested: {
                ownList.currentIndex = index
                section.editRequested(stationId, name, url)
            }
            onRemoveRequested: {
                ownList.currentIndex = index
                section.removeRequested(stationId, name)
            }
        }
    }
    Item {
        width: parent.width
        height: addOwnInList.height + 8

        Button {
            id: addOwnInList

            objectName: "addOwnInList"
            anchors.left: parent.left
            anchors.leftMargin: 8
            text: qsTr("Add a station of your own")
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: Theme.primary
            onClicked: section.addRequested()

            FocusRing { cornerRadius: 8 }
        }
    }
}
