import QtQuick

// Keeps the item with the keyboard focus in sight inside a flickable: when
// Tab, Shift+Tab or an arrow moves the focus to a control scrolled out of
// view, the view scrolls just far enough to show it whole.
QtObject {
    id: scroller

    required property Flickable flickable
    // Room kept between the control and the view's edge.
    property real margin: 8

    function reveal(item) {
        if (!item || !flickable.visible || item === flickable)
            return
        let inside = item.parent
        while (inside && inside !== flickable.contentItem)
            inside = inside.parent
        if (inside)
            ListKeys.reveal(flickable, item, margin)
    }

    readonly property Connections watcher: Connections {
        target: scroller.flickable.Window.window
        function onActiveFocusItemChanged() { scroller.reveal(scroller.flickable.Window.activeFocusItem) }
    }
}
