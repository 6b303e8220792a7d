import QtQuick

// Stands in for the Material style's elevation effects where the window is
// drawn in software, which draws no shader effects: the style gives such an
// effect to the layers of switch knobs, raised buttons, menus, lists of
// choices and dialogs, and without a stand-in each would vanish whole. This
// draws the raised item as it is, without the shadow under it. Its
// properties are those the style sets on either of its two effects.
Item {
    id: effect

    property var source
    property int elevation: 0
    property bool fullWidth: false
    property bool fullHeight: false
    property real roundedScale: 0
    readonly property Item sourceItem: source ? source.sourceItem : null

    ShaderEffectSource {
        anchors.fill: parent
        sourceItem: effect.sourceItem
    }
}
