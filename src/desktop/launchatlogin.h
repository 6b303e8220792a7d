#pragma once

#include <QString>

// The desktop's launch-at-login entry for this program: the Run registry
// value on Windows, an XDG autostart file on Linux. Each system's own lives
// in its folder and is chosen in CMake.
class LaunchAtLogin
{
public:
    virtual ~LaunchAtLogin() = default;

    // Writes the entry that starts `executable` at login; throws
    // std::runtime_error when it cannot.
    virtual void enable(const QString &executable) = 0;
    // Removes the entry, but only when it starts `executable`: an entry that
    // points elsewhere belongs to another copy and is left as it is.
    virtual void disable(const QString &executable) = 0;
};

// The running system's entry, named after the app.
[[nodiscard]] LaunchAtLogin *systemLaunchAtLogin();
