#pragma once

#include "core/providerkinds.h"
#include "appsettings.h"
#include "desktop/windowcontrols.h"
#include "settingsservice.h"

// The settings screen's controller: follows the stored settings and applies
// the tray and launch-at-login options to the desktop window service.
class SettingsNotifier : public StateNotifier<AppSettings>
{
    Q_OBJECT
    Q_PROPERTY(AppSettings state READ state NOTIFY stateChanged)

public:
    // Without a window service the tray and login options are only stored.
    SettingsNotifier(SettingsService *service, WindowControls *window, QObject *parent = nullptr);

    Q_INVOKABLE void setPlayOnStart(bool enabled) { applyPlayOnStart(enabled); }
    Q_INVOKABLE void setAutostart(bool enabled) { applyAutostart(enabled); }
    Q_INVOKABLE void setMinimizeToTray(bool enabled) { applyMinimizeToTray(enabled); }
    Q_INVOKABLE void setCloseToTray(bool enabled) { applyCloseToTray(enabled); }

    QCoro::Task<> applyPlayOnStart(bool enabled);
    QCoro::Task<> applyAutostart(bool enabled);
    QCoro::Task<> applyMinimizeToTray(bool enabled);
    QCoro::Task<> applyCloseToTray(bool enabled);

    // True once the stored settings have been loaded and applied.
    [[nodiscard]] bool isReady() const { return m_ready; }

Q_SIGNALS:
    void ready();

private:
    QCoro::Task<> init();

    SettingsService *m_service;
    WindowControls *m_window;
    bool m_ready = false;
};
