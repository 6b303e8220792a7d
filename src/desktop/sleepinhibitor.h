#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The system's "do not suspend" request, as KeepAwake uses it: the desktop
// portal or the older session interfaces on Linux, a power request on
// Windows. Each system's own is chosen in CMake. Never the screensaver's
// inhibition: the screen may go dark while the computer stays awake.
class SleepInhibitor : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    // Asks the system not to suspend until release(). Called only while
    // nothing is held.
    virtual void hold(const QString &reason) = 0;
    // Lets the system suspend again. Called only after hold().
    virtual void release() = 0;

Q_SIGNALS:
    // The system could not be asked; the computer may sleep.
    void failed(const QString &why);
};

// This system's inhibitor.
[[nodiscard]] std::unique_ptr<SleepInhibitor> systemSleepInhibitor();
