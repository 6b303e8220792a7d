import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// The form for a station of one's own: a name and a web stream address. The
// address is tried before the station is kept; when it does not play, the
// form stays open with the reason.
DialogFrame {
    id: form

    // 0 for a new station.
    property real stationId: 0
    readonly property var editor: App.ownStationsController

    signal toastRequested(string text)

    function openForNew() {
        stationId = 0
        nameField.text = ""
        addressField.text = ""
        editor.clearError()
        open()
    }
    function openForEdit(id, name, url) {
        stationId = id
        nameField.text = name
        addressField.text = url
        editor.clearError()
        open()
    }
    // What is typed, for the same form in a window shown again.
    function formState() {
        return { id: stationId, name: nameField.text, url: addressField.text }
    }
    function restoreForm(state) {
        stationId = state.id || 0
        nameField.text = state.name || ""
        addressField.text = state.url || ""
        editor.clearError()
        open()
    }
    function submit() {
        if (!editor.busy)
            editor.requestSaveStation(stationId, nameField.text, addressField.text)
    }

    objectName: "ownStationForm"
    maximumWidth: 380
    margin: 16
    onOpened: nameField.forceActiveFocus(Qt.TabFocusReason)
    onClosed: editor.cancel()

    Connections {
        target: form.editor
        function onSaved(id, name) {
            form.toastRequested(form.stationId === 0 ? qsTr("Added %1").arg(name) : qsTr("Saved %1").arg(name))
            form.close()
        }
        // A try that failed leaves the reason on screen and the address ready
        // to be corrected.
        function onBusyChanged() {
            if (!form.editor.busy && form.visible)
                addressField.forceActiveFocus(Qt.TabFocusReason)
        }
    }

    contentItem: Column {
        spacing: 12

        DialogTitle {
            width: parent.width
            text: form.stationId === 0 ? qsTr("Add a station") : qsTr("Edit station")
        }
        Text {
            width: parent.width
            text: qsTr("Any web radio stream: it stays on this computer and is never sent to the catalogue.")
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.pixelSize: 13
            wrapMode: Text.Wrap
        }
        TextField {
            id: nameField

            objectName: "ownNameField"
            width: parent.width
            placeholderText: qsTr("Station name")
            maximumLength: App.ownStations.nameLimit
            enabled: !form.editor.busy
            Accessible.name: qsTr("Station name")
            // What was wrong is gone once the listener changes it.
            onTextEdited: form.editor.clearError()
            Keys.onReturnPressed: addressField.forceActiveFocus(Qt.TabFocusReason)
            Keys.onEnterPressed: addressField.forceActiveFocus(Qt.TabFocusReason)
        }
        TextField {
            id: addressField

            objectName: "ownAddressField"
            width: parent.width
            placeholderText: qsTr("Stream address (https://…)")
            maximumLength: App.ownStations.addressLimit
            inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            enabled: !form.editor.busy
            Accessible.name: qsTr("Stream address")
            onTextEdited: form.editor.clearError()
            Keys.onReturnPressed: form.submit()
            Keys.onEnterPressed: form.submit()
        }
        Row {
            objectName: "ownTrying"
            visible: form.editor.busy
            spacing: 8

            Spinner {
                anchors.verticalCenter: parent.verticalCenter
                size: 18
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: qsTr("Trying the stream…")
                textFormat: Text.PlainText
                color: Theme.secondaryText
                font.pixelSize: 13
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
        Text {
            objectName: "ownError"
            width: parent.width
            visible: text !== "" && !form.editor.busy
            text: form.editor.error
            color: Theme.error
            font.pixelSize: 13
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            DialogButton {
                objectName: "ownCancelButton"
                text: qsTr("Cancel")
                onClicked: form.close()
            }
            DialogButton {
                objectName: "ownSaveButton"
                enabled: !form.editor.busy
                text: form.stationId === 0 ? qsTr("Add") : qsTr("Save")
                Material.foreground: Theme.primary
                onClicked: form.submit()
            }
        }
    }
}
