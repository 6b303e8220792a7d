import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// Asks before something that cannot be undone: a title, a sentence, Cancel
// and the action. Cancel has the focus when it opens, so Return alone never
// does the harm; accepted() is emitted only for the action, just before
// the dialog closes. Escape closes it too, and, with the close policy that
// allows it, a click outside.
DialogFrame {
    id: dialog

    property string title
    property string text
    property string confirmText
    property color confirmColor: Theme.error
    // The buttons' names for tests and tools.
    property string cancelName: "cancelButton"
    property string confirmName: "confirmButton"

    signal accepted

    onOpened: cancelButton.forceActiveFocus(Qt.TabFocusReason)

    // A plain column, so that the wrapped text sizes the dialog once rather
    // than in a loop.
    contentItem: Column {
        spacing: 16

        DialogTitle {
            objectName: "dialogTitle"
            width: parent.width
            text: dialog.title
        }
        Text {
            width: parent.width
            text: dialog.text
            textFormat: Text.PlainText
            color: Theme.secondaryText
            font.pixelSize: 14
            wrapMode: Text.Wrap
        }
        Row {
            anchors.right: parent.right
            spacing: 8

            DialogButton {
                id: cancelButton

                objectName: dialog.cancelName
                text: qsTr("Cancel")
                onClicked: dialog.close()
            }
            DialogButton {
                objectName: dialog.confirmName
                text: dialog.confirmText
                Material.foreground: dialog.confirmColor
                onClicked: {
                    dialog.accepted()
                    dialog.close()
                }
            }
        }
    }
}
