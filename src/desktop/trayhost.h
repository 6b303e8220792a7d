#pragma once

#include <QObject>

#include <memory>

// What on the desktop shows tray icons: whether it is there now, and
// word when it comes or goes. A panel can start after the app (late at
// login, or restarted), so the icon is made when the host is there, not once
// at start. Each system's own lives in its folder and is chosen in CMake.
class TrayHost : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual bool isPresent() const = 0;

Q_SIGNALS:
    // isPresent() changed.
    void presenceChanged();
};

// The running desktop's tray host.
[[nodiscard]] std::unique_ptr<TrayHost> systemTrayHost();
