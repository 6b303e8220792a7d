#pragma once

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>

// One notification on the desktop, as SongNotifications hands it over: texts
// already made plain and bounded, a picture already decoded (never a file a
// server named).
struct DesktopNotice
{
    QString summary; // the song
    QString body; // the station
    QImage picture; // the station's, or null
};

// The desktop's notifications: org.freedesktop.Notifications on Linux, the
// tray icon's balloon on Windows. Each system's own is chosen in CMake; what
// is shown and when is decided in SongNotifications.
class DesktopNotifier : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Shows the notice in place of the one shown before, silently.
    virtual void show(const DesktopNotice &notice) = 0;

Q_SIGNALS:
    // The desktop refused or could not be reached.
    void failed(const QString &why);
};

// The tray icon's balloon, where a system shows notifications through it:
// title, text and picture.
using TrayBalloon = std::function<void(const QString &, const QString &, const QImage &)>;

// This system's notifier; `balloon` is the tray's, for a system that uses it.
[[nodiscard]] std::unique_ptr<DesktopNotifier> systemDesktopNotifier(TrayBalloon balloon);
