import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// Where recordings go: the folder in full, a button to choose another in
// the system's folder dialog and one to open it in the file manager.
Item {
    id: row

    readonly property string folder: App.recorder.folder

    width: ListView.view ? ListView.view.width : implicitWidth
    implicitHeight: column.implicitHeight + 16

    Column {
        id: column

        x: 16
        y: 8
        width: row.width - 32
        spacing: 4

        Text {
            width: parent.width
            text: qsTr("Recordings folder")
            textFormat: Text.PlainText
            color: Theme.text
            font.pixelSize: 16
            elide: Text.ElideRight
        }
        Text {
            objectName: "recordingsFolderPath"
            width: parent.width
            text: row.folder
            color: Theme.secondaryText
            font.pixelSize: 14
            elide: Text.ElideMiddle
            maximumLineCount: 1
            textFormat: Text.PlainText

            TruncationTip {}
        }
        Row {
            spacing: 8

            Button {
                id: change

                objectName: "changeRecordingsFolderButton"
                text: qsTr("Change…")
                flat: true
                Accessible.name: qsTr("Change recordings folder")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: App.recorder.requestChooseFolder()

                FocusRing { target: change }
            }
            Button {
                id: open

                objectName: "openRecordingsFolderButton"
                text: qsTr("Open folder")
                flat: true
                Accessible.name: qsTr("Open recordings folder")
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: App.recorder.openFolder()

                FocusRing { target: open }
            }
        }
    }
}
