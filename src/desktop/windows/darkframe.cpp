// The dark title bar of Windows 10 (20H1) and 11, through the documented
// DwmSetWindowAttribute attribute DWMWA_USE_IMMERSIVE_DARK_MODE (20). Older
// systems refuse the attribute and keep their light frame.
// Written from Microsoft's documentation.
#include "desktop/darkframe.h"

#include <QWindow>

#include <dwmapi.h>
#include <windows.h>

#ifndef DWMWA_USE_IMMERSIVE_DARK_MODE
#define DWMWA_USE_IMMERSIVE_DARK_MODE 20
#endif

void applyDarkFrame(QWindow *window)
{
    if (!window)
        return;
    const BOOL dark = TRUE;
    DwmSetWindowAttribute(reinterpret_cast<HWND>(window->winId()), DWMWA_USE_IMMERSIVE_DARK_MODE, &dark, sizeof dark);
}
