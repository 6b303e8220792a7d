#pragma once

#include "desktop/desktopnotifier.h"

#include <QDBusConnection>

#include <QCoro/QCoroTask>

#include <optional>

// Notifications through org.freedesktop.Notifications on the session bus.
// Each notice replaces the one before (replaces_id), asks for no sound
// (suppress-sound) and carries its picture as image data, never as a path.
// While one is being sent, only the newest of those that come meanwhile
// follows it, so the notices never stack.
class FreedesktopNotifier : public DesktopNotifier
{
    Q_OBJECT

public:
    explicit FreedesktopNotifier(QDBusConnection bus, QObject *parent = nullptr);

    void show(const DesktopNotice &notice) override;

    // The server's number for the notice shown last; 0 before the first.
    [[nodiscard]] uint lastId() const { return m_lastId; }

    // The picture's longest side, in pixels.
    static constexpr int PictureSize = 128;

private:
    QCoro::Task<> send();

    QDBusConnection m_bus;
    std::optional<DesktopNotice> m_waiting;
    bool m_sending = false;
    uint m_lastId = 0;
};
