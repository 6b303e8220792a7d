pragma Singleton
import QtQuick

// A list or page scrolled back to where it was: its rows laid out first, then
// the place, kept within what the list holds now.
QtObject {
    function restore(view, y) {
        if (!view || y === undefined || y === null)
            return
        if (view.forceLayout)
            view.forceLayout()
        const top = view.originY !== undefined ? view.originY : 0
        const bottom = Math.max(top, view.contentHeight + top - view.height)
        view.contentY = Math.max(top, Math.min(y, bottom))
    }
}
