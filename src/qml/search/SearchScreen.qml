import QtQuick
import QtQuick.Controls
import Tavuro

// Searches the catalogue as the user types: each change of the text asks at
// once. Only the answer for the text now in the field is shown; answers to
// texts typed over are dropped.
Page {
    id: screen

    signal back
    signal stationChosen(var station)
    signal toastRequested(string text)

    property var results: []
    property bool isLoading: false
    property string error
    // The text whose answer the screen waits for.
    property string pending

    // "loading", "error", "prompt", "results" or "empty".
    readonly property string mode: isLoading ? "loading"
                                 : error !== "" ? "error"
                                 : field.text === "" ? "prompt"
                                 : results.length > 0 ? "results" : "empty"

    objectName: "searchScreen"
    Accessible.name: qsTr("Search")
    // The field takes the keyboard once the first frame is up.
    Component.onCompleted: Qt.callLater(() => field.forceActiveFocus())

    // The text, its answer and where the results were scrolled: a search
    // opened again shows them as they were, without asking again.
    function pageState() {
        return { kind: "search", text: field.text, results: results, error: error,
                 answered: !isLoading, y: resultsView.contentY }
    }
    function restorePage(state) {
        field.text = state.text || ""
        if (state.answered) {
            pending = field.text
            results = state.results || []
            error = state.error || ""
            Scroll.restore(resultsView, state.y)
        } else {
            performSearch(field.text)
        }
    }

    function performSearch(text) {
        pending = text
        if (text === "") {
            results = []
            error = ""
            isLoading = false
            return
        }
        isLoading = true
        error = ""
        App.search(text)
    }

    Connections {
        target: App
        function onSearchAnswered(text, ok, stations, error) {
            if (text !== screen.pending)
                return
            screen.isLoading = false
            screen.results = ok ? stations : []
            screen.error = ok ? "" : error
        }
    }

    background: Rectangle { color: Theme.background }

    header: Rectangle {
        implicitHeight: 56
        color: Theme.surface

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

        TextField {
            id: field

            objectName: "searchField"
            anchors.left: backButton.right
            anchors.right: clear.visible ? clear.left : parent.right
            anchors.rightMargin: clear.visible ? 0 : 16
            anchors.verticalCenter: parent.verticalCenter
            topPadding: 0
            bottomPadding: 0
            height: parent.height
            verticalAlignment: TextInput.AlignVCenter
            placeholderText: qsTr("Search stations...")
            placeholderTextColor: Theme.secondaryText
            color: Theme.text
            font.pixelSize: 16
            background: null
            Accessible.name: qsTr("Search stations")
            onTextEdited: screen.performSearch(text)
            onAccepted: screen.performSearch(text)
            // Down goes from the field into the results.
            Keys.onDownPressed: if (screen.mode === "results") resultsView.forceActiveFocus(Qt.TabFocusReason)
        }

        IconButton {
            id: clear

            objectName: "clearButton"
            visible: field.text !== ""
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            iconName: "close"
            iconColor: Theme.text
            accessibleName: qsTr("Clear search")
            onClicked: {
                field.clear()
                screen.performSearch("")
                field.forceActiveFocus()
            }
        }
    }

    Spinner {
        objectName: "searchSpinner"
        visible: screen.mode === "loading"
        anchors.centerIn: parent
        size: 36
    }

    Column {
        objectName: "errorState"
        visible: screen.mode === "error"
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
            objectName: "errorText"
            width: parent.width
            text: screen.error
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }

    Column {
        objectName: "promptState"
        visible: screen.mode === "prompt"
        anchors.centerIn: parent
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "search"
            size: 64
        }
        Text {
            anchors.horizontalCenter: parent.horizontalCenter
            text: qsTr("Search for radio stations")
            textFormat: Text.PlainText
            color: Theme.secondaryText
        }
    }

    Column {
        objectName: "emptyState"
        visible: screen.mode === "empty"
        anchors.centerIn: parent
        width: parent.width - 32
        spacing: 16

        Icon {
            anchors.horizontalCenter: parent.horizontalCenter
            name: "search_off"
            size: 64
        }
        Text {
            objectName: "emptyText"
            width: parent.width
            text: qsTr("No stations found for \"%1\"").arg(field.text)
            color: Theme.secondaryText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
        }
    }

    ListView {
        id: resultsView

        objectName: "resultsView"
        visible: screen.mode === "results"
        anchors.fill: parent
        clip: true
        model: screen.mode === "results" ? screen.results : []
        activeFocusOnTab: true
        keyNavigationEnabled: true
        Accessible.role: Accessible.List
        Accessible.name: qsTr("Search results")
        Keys.onPressed: (event) => ListKeys.handle(resultsView, event)
        // Up from the first result goes back to the field.
        Keys.onUpPressed: (event) => {
            if (currentIndex <= 0)
                field.forceActiveFocus()
            else
                decrementCurrentIndex()
        }

        delegate: StationTile {
            required property var modelData
            width: resultsView.width
            stationRecord: modelData
            onTapped: screen.stationChosen(modelData)
            onToastRequested: (text) => screen.toastRequested(text)
        }
    }
}
