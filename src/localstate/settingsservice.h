#pragma once

#include "appsettings.h"
#include "preferencesstore.h"

#include <QObject>

#include <QCoro/QCoroTask>

#include <QVariant>

// Owns the stored settings and announces the whole record after every load
// and every change (listeners connect queued).
class SettingsService : public QObject
{
    Q_OBJECT

public:
    explicit SettingsService(PreferencesStore *store, QObject *parent = nullptr);

    // Opens the store and loads the stored settings.
    QCoro::Task<> init();
    [[nodiscard]] bool isLoaded() const { return m_loaded; }
    [[nodiscard]] const AppSettings &settings() const { return m_settings; }

    // Each completes once the value is stored; before init() nothing is
    // stored, the change stays in memory only. `name` is the setting's name
    // in the settings table (the record's property).
    QCoro::Task<> set(QString name, QVariant value);
    QCoro::Task<> setVolume(double volume);
    QCoro::Task<> setPreMuteVolume(double volume);
    QCoro::Task<> setLastStation(qint64 stationId);
    QCoro::Task<> setAutostart(bool enabled);
    QCoro::Task<> setMinimizeToTray(bool enabled);
    QCoro::Task<> setCloseToTray(bool enabled);
    QCoro::Task<> setPlayOnStart(bool enabled);

    // Nothing is announced afterwards.
    void dispose() { m_disposed = true; }

Q_SIGNALS:
    void settingsChanged(AppSettings settings);
    // The stored settings have been read (emitted once, directly).
    void loaded();

private:
    void loadSettings();
    void announce();

    PreferencesStore *m_store;
    bool m_storeOpen = false;
    bool m_loaded = false;
    bool m_disposed = false;
    AppSettings m_settings;
};
