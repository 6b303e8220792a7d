pragma Singleton
import QtQuick

// The long-list keys of every list: Page Up and Page Down move a screenful
// of rows, Home and End to the first and the last. A list hands them here
// from its Keys.onPressed; the view follows its current row. A list laid out
// whole inside a page that scrolls gives that page as `viewport`: a
// screenful is the page's height, and the page follows the focused row.
QtObject {
    readonly property var keys: [Qt.Key_PageUp, Qt.Key_PageDown, Qt.Key_Home, Qt.Key_End]

    function handle(view, event, viewport) {
        if (event.modifiers !== Qt.NoModifier || view.count === 0)
            return
        const rowHeight = view.currentItem ? view.currentItem.height : 72
        const seen = viewport ? Math.min(viewport.height, view.height) : view.height
        const page = Math.max(1, Math.floor(seen / Math.max(1, rowHeight)) - 1)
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
        // A list inside a page makes only the rows in view: the row it just
        // made may have had the focus before it had its place. The page
        // scrolls to where it is now.
        if (viewport && view.currentItem) {
            view.forceLayout()
            reveal(viewport, view.currentItem, 8)
        }
    }

    // Scrolls `flickable` just far enough to show `item` (inside its
    // content) whole, with `margin` to spare at the edge.
    function reveal(flickable, item, margin) {
        const top = item.mapToItem(flickable.contentItem, 0, 0).y - margin
        const bottom = top + item.height + 2 * margin
        const first = flickable.originY
        const last = Math.max(first, flickable.originY + flickable.contentHeight - flickable.height)
        if (top < flickable.contentY)
            flickable.contentY = Math.max(first, top)
        else if (bottom > flickable.contentY + flickable.height)
            flickable.contentY = Math.min(last, Math.max(first, bottom - flickable.height))
    }

    // The same keys in a list of controls rather than of rows (the
    // settings): the focus goes a screenful of controls on, or to the first
    // or the last, and the view follows the focus.
    function moveFocus(view, event) {
        if (event.modifiers !== Qt.NoModifier || keys.indexOf(event.key) < 0)
            return
        const focused = view.Window.activeFocusItem
        if (!focused)
            return
        event.accepted = true
        const forward = event.key === Qt.Key_PageDown || event.key === Qt.Key_End
        const toTheEnd = event.key === Qt.Key_Home || event.key === Qt.Key_End
        const inside = (item) => {
            for (let p = item; p; p = p.parent) {
                if (p === view.contentItem)
                    return true
            }
            return false
        }
        const yOf = (item) => item.mapToItem(view.contentItem, 0, 0).y
        const start = yOf(focused)
        let target = focused
        for (let next = focused.nextItemInFocusChain(forward); next && next !== focused && inside(next);
             next = next.nextItemInFocusChain(forward)) {
            const dy = yOf(next) - start
            if (forward ? dy < 0 : dy > 0)
                break // round the end of the chain
            target = next
            if (!toTheEnd && Math.abs(dy) >= view.height - 72)
                break
        }
        if (target !== focused)
            target.forceActiveFocus(Qt.TabFocusReason)
        // At either end the whole of it shows, headings included.
        if (event.key === Qt.Key_Home)
            view.positionViewAtBeginning()
        else if (event.key === Qt.Key_End)
            view.positionViewAtEnd()
    }
}
