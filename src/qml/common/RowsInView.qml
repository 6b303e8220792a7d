import QtQuick

// For a list laid out whole inside a page that scrolls it (its height is
// all its rows, the page shows some of them): how far the rows in view lie
// from the list's top and bottom, so that the list makes only those rows.
// Given to the list as negative display margins:
//     displayMarginBeginning: -rows.hiddenAbove
//     displayMarginEnd: -rows.hiddenBelow
// The current row is made wherever it is, so the keyboard can move to it
// and the page scroll it into view.
QtObject {
    // The list, the page that scrolls it, and the list's top in the page's
    // content (given as a binding, so that a move of the list is seen).
    required property Item list
    required property Item page
    required property real top

    readonly property real viewTop: page.contentY - top
    readonly property real hiddenAbove: Math.max(0, Math.min(list.height, viewTop))
    readonly property real hiddenBelow: Math.max(0, list.height - Math.max(0, viewTop + page.height))
}
