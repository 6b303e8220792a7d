#include "settingsservice.h"

#include "preferencekeys.h"

namespace {

// A stored value of the wrong type counts as absent, so one damaged entry
// costs that setting only, not the whole record.
template <typename T>
std::optional<T> checked(PreferencesStore &store, const QString &key, std::optional<T> value)
{
    if (!value && store.contains(key)) {
        qInfo().noquote()
            << QStringLiteral("[SettingsService] Ignoring %1: the stored value has the wrong type").arg(key);
        store.markUnreadable(key, QStringLiteral("the stored value has the wrong type"));
    }
    return value;
}

} // namespace

SettingsService::SettingsService(PreferencesStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

QCoro::Task<> SettingsService::init()
{
    co_await m_store->open();
    m_storeOpen = true;
    loadSettings();
}

void SettingsService::loadSettings()
{
    namespace Keys = PreferenceKeys;
    const AppSettings defaults;
    PreferencesStore &store = *m_store;
    AppSettings next;
    next.volume = checked(store, Keys::volume, store.getDouble(Keys::volume)).value_or(defaults.volume);
    next.preMuteVolume
        = checked(store, Keys::preMuteVolume, store.getDouble(Keys::preMuteVolume)).value_or(defaults.preMuteVolume);
    next.lastStationId = checked(store, Keys::lastStation, store.getInteger(Keys::lastStation));
    next.autostart = checked(store, Keys::autostart, store.getBool(Keys::autostart)).value_or(defaults.autostart);
    next.minimizeToTray
        = checked(store, Keys::minimizeToTray, store.getBool(Keys::minimizeToTray)).value_or(defaults.minimizeToTray);
    next.closeToTray
        = checked(store, Keys::closeToTray, store.getBool(Keys::closeToTray)).value_or(defaults.closeToTray);
    next.playOnStart
        = checked(store, Keys::playOnStart, store.getBool(Keys::playOnStart)).value_or(defaults.playOnStart);
    next.windowPositionX = store.getDouble(Keys::windowPositionX);
    next.windowPositionY = store.getDouble(Keys::windowPositionY);
    next.windowSizeWidth = store.getDouble(Keys::windowSizeWidth);
    next.windowSizeHeight = store.getDouble(Keys::windowSizeHeight);
    m_settings = next;
    m_loaded = true;
    announce();
    Q_EMIT loaded();
}

void SettingsService::announce()
{
    if (!m_disposed)
        Q_EMIT settingsChanged(m_settings);
}

QCoro::Task<> SettingsService::change(AppSettings::Changes changes, Write write)
{
    m_settings = m_settings.copyWith(changes);
    // A failed write is logged by the store; the new value still holds for this run.
    if (m_storeOpen)
        co_await write(*m_store);
    announce();
}

QCoro::Task<> SettingsService::setVolume(double volume)
{
    return change({.volume = volume},
        [volume](PreferencesStore &store) { return store.setDouble(PreferenceKeys::volume, volume); });
}

QCoro::Task<> SettingsService::setPreMuteVolume(double volume)
{
    return change({.preMuteVolume = volume},
        [volume](PreferencesStore &store) { return store.setDouble(PreferenceKeys::preMuteVolume, volume); });
}

QCoro::Task<> SettingsService::setLastStation(qint64 stationId)
{
    return change({.lastStationId = stationId},
        [stationId](PreferencesStore &store) { return store.setInteger(PreferenceKeys::lastStation, stationId); });
}

QCoro::Task<> SettingsService::setAutostart(bool enabled)
{
    return change({.autostart = enabled},
        [enabled](PreferencesStore &store) { return store.setBool(PreferenceKeys::autostart, enabled); });
}

QCoro::Task<> SettingsService::setMinimizeToTray(bool enabled)
{
    return change({.minimizeToTray = enabled},
        [enabled](PreferencesStore &store) { return store.setBool(PreferenceKeys::minimizeToTray, enabled); });
}

QCoro::Task<> SettingsService::setCloseToTray(bool enabled)
{
    return change({.closeToTray = enabled},
        [enabled](PreferencesStore &store) { return store.setBool(PreferenceKeys::closeToTray, enabled); });
}

QCoro::Task<> SettingsService::setPlayOnStart(bool enabled)
{
    return change({.playOnStart = enabled},
        [enabled](PreferencesStore &store) { return store.setBool(PreferenceKeys::playOnStart, enabled); });
}
