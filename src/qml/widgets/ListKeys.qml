pragma Singleton
import QtQuick

// The long-list keys of every list: Page Up and Page Down move a screenful
// of rows, Home and End to the first and the last. A list hands them here
// from its Keys.onPressed; the view follows its current row.
QtObject {
    function handle(view, event) {
        if (event.modifiers !== Qt.NoModifier || view.count === 0)
            return
        const rowHeight = view.currentItem ? view.currentItem.height : 72
        const page = Math.max(1, Math.floor(view.height / Math.max(1, rowHeight)) - 1)
        const from = Math.max(0, view.currentIndex)
        let to
        switch (event.key) {
        case Qt.Key_Home: to = 0; break
        case Qt.Key_End: to = view.count - 1; break
        case Qt.Key_PageUp: to = Math.max(0, from - page); break
        case Qt.Key_PageDown: to = Math.min(view.count - 1, from + page); break
        default: return
        }
        event.accepted = true
        view.currentIndex = to
        view.positionViewAtIndex(to, to === 0 ? ListView.Beginning : to === view.count - 1 ? ListView.End : ListView.Contain)
        if (view.currentItem && view.activeFocus)
            view.currentItem.forceActiveFocus(Qt.TabFocusReason)
    }
}
