// On Linux desktops the window manager draws the frame in the user's theme.
#include "desktop/darkframe.h"

void applyDarkFrame(QWindow *)
{
}
