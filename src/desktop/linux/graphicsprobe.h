#pragma once

#include <QByteArray>
#include <QString>

// Why OpenGL here would be Mesa's rasteriser running on the processor, told
// without loading any graphics driver (a driver once loaded stays for the
// life of the process, LLVM and all): no device under DEVICEDIR (normally
// /dev) that this user may draw with, or Mesa told to draw in software
// (LIBGL_ALWAYS_SOFTWARE, its value given). Empty where a device is at hand.
QString emulatedOpenGlReason(const QString &deviceDir, const QByteArray &alwaysSoftware);
