/*
 * Holds the current settings as one record and keeps it in step with the preferences store.
 * SettingsTable ties each setting's name to its key and to a member of AppSettings, and the
 * member's type picks the code that reads or writes it. init() opens the store and loads every
 * field; set() changes one field in memory, saves it and then announces the whole record. The
 * named setters are short forms of set().
 */
#include "settingsservice.h"
#include "localstatelog.h"

#include "preferencekeys.h"
#include "settingstable.h"

namespace {

// Joins several lambdas into one visitor for std::visit, which picks the one whose parameter
// matches the member pointer held by the field. A member type without a lambda does not compile.
template <typename... Ts>
struct Overloaded : Ts...
{
    using Ts::operator()...;
};
template <typename... Ts>
Overloaded(Ts...) -> Overloaded<Ts...>;

// A stored value of the wrong type counts as absent, so one damaged entry
// costs that setting only, not the whole record. The store keeps the file
// as it was aside before the value is replaced.
template <typename T>
std::optional<T> checked(PreferencesStore &store, const SettingField &field, std::optional<T> value)
{
    // A missing value is normal and passes silently; a present one that the getter refused is
    // marked. A text stored under the volume key, for example, is marked and the volume keeps its
    // default. Read-only fields are left out, as set() never replaces them.
    if (!value && !field.readOnly && store.contains(field.key)) {
        qCInfo(lcLocalState).noquote()
            << QStringLiteral("[SettingsService] Ignoring %1: the stored value has the wrong type").arg(field.key);
        store.markUnreadable(field.key, QStringLiteral("the stored value has the wrong type"));
    }
    return value;
}

// The stored value of `field` into `settings`; the member keeps its default
// when there is none.
void readField(PreferencesStore &store, const SettingField &field, AppSettings &settings)
{
    std::visit(Overloaded{
                   [&](double AppSettings::*member) {
                       settings.*member = checked(store, field, store.getDouble(field.key)).value_or(settings.*member);
                   },
                   [&](bool AppSettings::*member) {
                       settings.*member = checked(store, field, store.getBool(field.key)).value_or(settings.*member);
                   },
                   [&](std::optional<qint64> AppSettings::*member) {
                       // No default is kept here: an empty optional is itself the answer that
                       // nothing is stored.
                       settings.*member = checked(store, field, store.getInteger(field.key));
                   },
                   [&](std::optional<double> AppSettings::*member) {
                       settings.*member = checked(store, field, store.getDouble(field.key));
                   },
                   [&](QString AppSettings::*member) {
                       // Cut in memory only; a longer text stays in the file until this setting is
                       // next written.
                       settings.*member
                           = checked(store, field, store.getString(field.key)).value_or(settings.*member).left(SettingField::MaxText);
                   },
               },
        field.member);
}

// Puts `value` into `settings` as the field's type; its stored form.
QJsonValue writeField(const SettingField &field, const QVariant &value, AppSettings &settings)
{
    // std::visit needs one result type from all the lambdas, so each wraps its value in a
    // QJsonValue. Reading it back from the member makes the stored value the same as the one in
    // use.
    return std::visit(Overloaded{
                          [&](double AppSettings::*member) {
                              settings.*member = value.toDouble();
                              return QJsonValue(settings.*member);
                          },
                          [&](bool AppSettings::*member) {
                              settings.*member = value.toBool();
                              return QJsonValue(settings.*member);
                          },
                          [&](std::optional<qint64> AppSettings::*member) {
                              // The optional is filled whatever the variant holds; one that cannot
                              // be converted gives 0, not an empty optional.
                              settings.*member = value.toLongLong();
                              return QJsonValue(*(settings.*member));
                          },
                          [&](std::optional<double> AppSettings::*member) {
                              settings.*member = value.toDouble();
                              return QJsonValue(*(settings.*member));
                          },
                          [&](QString AppSettings::*member) {
                              settings.*member = value.toString().left(SettingField::MaxText);
                              return QJsonValue(settings.*member);
                          },
                      },
        field.member);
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
    // Set once the store has been read. Until then set() changes memory only, so it cannot write
    // over a file whose contents are not yet known.
    m_storeOpen = true;
    loadSettings();
}

void SettingsService::loadSettings()
{
    // Starts from the defaults and not from m_settings, so a setting no longer stored falls back
    // to its default. The record is swapped in when complete, and listeners see no half-read
    // state.
    AppSettings next;
    for (const SettingField &field : SettingsTable::fields)
        readField(*m_store, field, next);
    m_settings = next;
    // Set before the signals, so a slot already finds the settings loaded. settingsChanged goes
    // out ahead of loaded.
    m_loaded = true;
    announce();
    Q_EMIT loaded();
}

void SettingsService::announce()
{
    // Checked at the moment of sending, because set() can get here after a wait, when m_disposed
    // may have changed.
    if (!m_disposed)
        Q_EMIT settingsChanged(m_settings);
}

QCoro::Task<> SettingsService::set(QString name, QVariant value)
{
    const SettingField *field = SettingsTable::find(name);
    if (!field || field->readOnly) {
        qCWarning(lcLocalState).noquote() << QStringLiteral("[SettingsService] No setting named %1 can be changed").arg(name);
        co_return;
    }
    AppSettings next = m_settings;
    const QJsonValue stored = writeField(*field, value, next);
    // Replaced before the wait below, so whoever reads the settings during the save gets the new
    // value. For a volume of 0.5, the member becomes 0.5 here and the number 0.5 goes to the store
    // under the field's key.
    m_settings = next;
    // A failed write is logged and told by the store; the new value still
    // holds for this run.
    if (m_storeOpen)
        co_await m_store->setValue(field->key, stored);
    // Sent after the save attempt, whether or not it succeeded, and also when the value is the
    // same as before.
    announce();
}

QCoro::Task<> SettingsService::setVolume(double volume)
{
    // The name has to match an entry of the settings table; a misspelt one compiles, but set()
    // then only logs a warning.
    return set(QStringLiteral("volume"), volume);
}

QCoro::Task<> SettingsService::setPreMuteVolume(double volume)
{
    return set(QStringLiteral("preMuteVolume"), volume);
}

QCoro::Task<> SettingsService::setLastStation(qint64 stationId)
{
    return set(QStringLiteral("lastStationId"), stationId);
}

QCoro::Task<> SettingsService::setAutostart(bool enabled)
{
    // Stores the choice without touching the desktop. SettingsNotifier::apply() does both, and the
    // same goes for the two tray settings below.
    return set(QStringLiteral("autostart"), enabled);
}

QCoro::Task<> SettingsService::setMinimizeToTray(bool enabled)
{
    return set(QStringLiteral("minimizeToTray"), enabled);
}

QCoro::Task<> SettingsService::setCloseToTray(bool enabled)
{
    return set(QStringLiteral("closeToTray"), enabled);
}

QCoro::Task<> SettingsService::setPlayOnStart(bool enabled)
{
    return set(QStringLiteral("playOnStart"), enabled);
}
