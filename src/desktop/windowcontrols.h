#pragma once

#include <QCoro/QCoroTask>

// What the settings need from the desktop window service: whether closing the
// window hides it instead of ending the program, and the launch-at-login entry.
class WindowControls
{
public:
    virtual ~WindowControls() = default;

    virtual QCoro::Task<> setPreventClose(bool prevent) = 0;
    // Whether minimising the window hides it into the tray. A desktop that
    // cannot do that keeps minimising to the taskbar.
    virtual QCoro::Task<> setMinimizeToTray(bool enabled)
    {
        (void)enabled;
        co_return;
    }
    // Registers or removes the launch-at-login entry; throws when it cannot.
    virtual QCoro::Task<> setAutostart(bool enabled) = 0;
};
