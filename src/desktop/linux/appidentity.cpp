/*
 * Gives Qt the desktop file name that ties windows to their launcher entry.
 */
#include "desktop/appidentity.h"

#include <QGuiApplication>

void declareAppIdentity()
{
    QGuiApplication::setDesktopFileName(AppId);
}
