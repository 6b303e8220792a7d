#pragma once

#include "core/providerkinds.h"
#include "appsettings.h"
#include "desktop/windowcontrols.h"
#include "settingsservice.h"

#include <utility>

// The settings screen's controller: follows the stored settings and applies
// the tray and launch-at-login options to the desktop window service.
class SettingsNotifier : public StateNotifier<AppSettings>
{
    Q_OBJECT
    Q_PROPERTY(AppSettings state READ state NOTIFY stateChanged)

public:
    // Without a window service the tray and login options are only stored.
    SettingsNotifier(SettingsService *service, WindowControls *window, QObject *parent = nullptr);

    // For QML: changes the setting `name` of the settings table (the
    // record's property name), then lets the desktop follow it.
    Q_INVOKABLE void requestApply(const QString &name, const QVariant &value) { apply(name, value); }

    QCoro::Task<> apply(QString name, QVariant value);
    QCoro::Task<> applyPlayOnStart(bool enabled) { return apply(QStringLiteral("playOnStart"), enabled); }
    QCoro::Task<> applyAutostart(bool enabled) { return apply(QStringLiteral("autostart"), enabled); }
    QCoro::Task<> applyMinimizeToTray(bool enabled) { return apply(QStringLiteral("minimizeToTray"), enabled); }
    QCoro::Task<> applyCloseToTray(bool enabled) { return apply(QStringLiteral("closeToTray"), enabled); }

    // True once the stored settings have been loaded and applied.
    [[nodiscard]] bool isReady() const { return m_ready; }

    // Play on start belongs to the start of the program: the first home
    // screen to ask is granted it, and no later one (the pages are made
    // afresh after a while in the tray, and the listener may have paused
    // since). The answer is playOnStartClaimed().
    Q_INVOKABLE void claimPlayOnStart() { Q_EMIT playOnStartClaimed(!std::exchange(m_playOnStartClaimed, true)); }

Q_SIGNALS:
    void ready();
    void playOnStartClaimed(bool granted);

private:
    QCoro::Task<> init();

    SettingsService *m_service;
    WindowControls *m_window;
    bool m_ready = false;
    bool m_playOnStartClaimed = false;
};
