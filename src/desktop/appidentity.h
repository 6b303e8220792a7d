#pragma once

#include <QString>

// The name the desktop groups this program's windows, media controls and
// notifications under: its desktop entry on Linux, its AppUserModelID on
// Windows (the one the installer's Start-menu shortcut carries). Each
// system's own is chosen in CMake.
inline const QString AppId = QStringLiteral("app.tavuro.Radio");

// Declares AppId for this process; before the first window.
void declareAppIdentity();
