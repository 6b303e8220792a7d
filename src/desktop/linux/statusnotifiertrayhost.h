#pragma once

#include "desktop/trayhost.h"

#include <QDBusConnection>

class QDBusServiceWatcher;

// The tray of Linux desktops: the StatusNotifierWatcher on the session bus,
// which panels run and tray icons register with. Its coming and going is a
// service-registration signal of the bus, so nothing is polled. Without a
// watcher, an X11 system tray (XEmbed) counts, as Qt's tray icon uses one.
class StatusNotifierTrayHost : public TrayHost
{
    Q_OBJECT

public:
    static inline const QString WatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");

    explicit StatusNotifierTrayHost(QDBusConnection bus, QObject *parent = nullptr);

    [[nodiscard]] bool isPresent() const override;

private:
    void setWatcherPresent(bool present);

    QDBusConnection m_bus;
    QDBusServiceWatcher *m_watch = nullptr;
    bool m_watcherPresent = false;
};
