import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavuro

// A dialog's text button: flat, in sentence case, pressed by Return and
// Enter as well as Space, with the focus ring.
Button {
    flat: true
    font.capitalization: Font.MixedCase
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    FocusRing { cornerRadius: 8 }
}
