import QtQuick
import QtQuick.Controls
import QtTest
import Tavuro

// The one confirmation dialog, through its three ways out: Cancel, Escape
// or a click outside, and the action, which alone is accepted.
TestCase {
    id: test

    name: "Dialogs"
    width: 400
    height: 700
    visible: true
    when: windowShown

    Component {
        id: dialogComponent

        ConfirmDialog {
            title: "Clear everything?"
            text: "This cannot be undone."
            confirmText: "Clear"
            closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        }
    }

    SignalSpy { id: accepted; signalName: "accepted" }

    function openDialog() {
        const dialog = createTemporaryObject(dialogComponent, test)
        accepted.target = dialog
        accepted.clear()
        dialog.open()
        tryVerify(() => dialog.opened)
        return dialog
    }

    function test_cancelHasTheFocusAndAcceptsNothing() {
        const dialog = openDialog()
        const cancel = findChild(dialog.contentItem, "cancelButton")
        verify(cancel.activeFocus, "Return alone cannot do the harm")
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        compare(accepted.count, 0)
    }

    function test_escapeAndAClickOutsideAcceptNothing() {
        let dialog = openDialog()
        keyClick(Qt.Key_Escape)
        tryVerify(() => !dialog.visible)
        dialog = openDialog()
        mouseClick(test, 5, 5)
        tryVerify(() => !dialog.visible)
        compare(accepted.count, 0)
    }

    function test_theActionIsAcceptedOnce() {
        const dialog = openDialog()
        const confirm = findChild(dialog.contentItem, "confirmButton")
        compare(confirm.text, "Clear")
        keyClick(Qt.Key_Tab)
        verify(confirm.activeFocus)
        keyClick(Qt.Key_Return)
        tryVerify(() => !dialog.visible)
        compare(accepted.count, 1)
    }
}
