// The process's explicit AppUserModelID (SetCurrentProcessExplicitAppUserModelID,
// shobjidl.h): a copy started by the Run value or by hand is grouped with the
// Start-menu shortcut that carries the same id.
#include "desktop/appidentity.h"

#include <QGuiApplication>

#include <shobjidl.h>
#include <windows.h>

void declareAppIdentity()
{
    QGuiApplication::setDesktopFileName(AppId);
    SetCurrentProcessExplicitAppUserModelID(reinterpret_cast<const wchar_t *>(AppId.utf16()));
}
