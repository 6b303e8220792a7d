import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// What the favourites page shows instead of a list: a spinner while the
// first load runs, the error with Retry, or the empty state with the way to
// add a station of one's own.
Item {
    id: placeholder

    // "loading", "error" or "empty"; anything else shows nothing.
    required property string mode
    required property string error

    signal addOwnRequested

    Spinner {
        objectName: "favoritesSpinner"
        visible: placeholder.mode === "loading"
        anchors.centerIn: parent
        size: 36
    }

    Column {
        objectName: "errorState"
        visible: placeholder.mode === "error"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "error_outline"
            size: 48
            color: Theme.error
        }
        Text {
            width: parent.width
            text: placeholder.error
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
        Button {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Retry")
            font.capitalization: Font.MixedCase
            highlighted: true
            onClicked: App.favorites.requestRefresh()

            FocusRing { cornerRadius: 8 }
        }
    }

    Column {
        objectName: "emptyState"
        visible: placeholder.mode === "empty"
        anchors.centerIn: parent
        spacing: 0

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "favorite_border"
            size: 64
        }
        Item { width: 1; height: 16 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("No favorites yet")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 18
            font.weight: Font.Medium
        }
        Item { width: 1; height: 8 }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Add stations to your favorites\nby tapping the heart icon")
            textFormat: Text.PlainText
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
        }
        Item { width: 1; height: 24 }
        Button {
            objectName: "addOwnButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Add a station of your own")
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: Theme.primary
            onClicked: placeholder.addOwnRequested()

            FocusRing { cornerRadius: 8 }
        }
    }
}
