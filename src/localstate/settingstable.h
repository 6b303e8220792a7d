#pragma once

#include "appsettings.h"
#include "preferencekeys.h"

#include <QString>

#include <array>
#include <variant>

// Every setting of AppSettings in one table: its name (the record's QML
// property, which the settings screen's rows and SettingsNotifier::set use),
// its key in the preferences store, and the member it fills. The store's
// value type follows the member's type; the default is the member's own
// initial value. A new setting is a member of AppSettings, a row here and a
// row on the settings screen.
struct SettingField
{
    using Member = std::variant<double AppSettings::*, bool AppSettings::*, std::optional<qint64> AppSettings::*,
        std::optional<double> AppSettings::*, QString AppSettings::*>;

    QString name;
    QString key;
    Member member;
    // Read and carried along but never written by the app.
    bool readOnly = false;

    // Longest text a text setting keeps.
    static constexpr qsizetype MaxText = 1000;
};

namespace SettingsTable {

inline const std::array<SettingField, 17> fields{{
    {QStringLiteral("volume"), PreferenceKeys::volume, &AppSettings::volume},
    {QStringLiteral("preMuteVolume"), PreferenceKeys::preMuteVolume, &AppSettings::preMuteVolume},
    {QStringLiteral("lastStationId"), PreferenceKeys::lastStation, &AppSettings::lastStationId},
    {QStringLiteral("autostart"), PreferenceKeys::autostart, &AppSettings::autostart},
    {QStringLiteral("minimizeToTray"), PreferenceKeys::minimizeToTray, &AppSettings::minimizeToTray},
    {QStringLiteral("closeToTray"), PreferenceKeys::closeToTray, &AppSettings::closeToTray},
    {QStringLiteral("playOnStart"), PreferenceKeys::playOnStart, &AppSettings::playOnStart},
    {QStringLiteral("audioDevice"), PreferenceKeys::audioDevice, &AppSettings::audioDevice},
    {QStringLiteral("evenLoudness"), PreferenceKeys::evenLoudness, &AppSettings::evenLoudness},
    {QStringLiteral("songNotifications"), PreferenceKeys::songNotifications, &AppSettings::songNotifications},
    {QStringLiteral("keepAwake"), PreferenceKeys::keepAwake, &AppSettings::keepAwake},
    {QStringLiteral("recordingsFolder"), PreferenceKeys::recordingsFolder, &AppSettings::recordingsFolder},
    {QStringLiteral("windowPositionX"), PreferenceKeys::windowPositionX, &AppSettings::windowPositionX},
    {QStringLiteral("windowPositionY"), PreferenceKeys::windowPositionY, &AppSettings::windowPositionY},
    {QStringLiteral("windowSizeWidth"), PreferenceKeys::windowSizeWidth, &AppSettings::windowSizeWidth},
    {QStringLiteral("windowSizeHeight"), PreferenceKeys::windowSizeHeight, &AppSettings::windowSizeHeight},
    {QStringLiteral("windowMaximized"), PreferenceKeys::windowMaximized, &AppSettings::windowMaximized},
}};

// The row named `name` (the record's property name); nothing for another.
[[nodiscard]] inline const SettingField *find(const QString &name)
{
    for (const SettingField &field : fields) {
        if (field.name == name)
            return &field;
    }
    return nullptr;
}

} // namespace SettingsTable
