/*
 * Names the values kept in the preferences file, without the prefix PreferencesStore puts before a
 * key: volume is looked up as "tavuro.tav_volume". SettingsTable ties these keys to members of
 * AppSettings, except the favourites and the votes. Changing a text here leaves values saved under
 * the old key unread.
 */
#pragma once

#include <QString>

// Every key the program keeps in the preferences store.
namespace PreferenceKeys {

inline const QString volume = QStringLiteral("tav_volume");
inline const QString preMuteVolume = QStringLiteral("tav_pre_mute_volume");
// The one key whose setting has another name in SettingsTable, lastStationId.
inline const QString lastStation = QStringLiteral("tav_last_station");
inline const QString autostart = QStringLiteral("tav_autostart");
inline const QString minimizeToTray = QStringLiteral("tav_minimize_to_tray");
inline const QString closeToTray = QStringLiteral("tav_close_to_tray");
inline const QString playOnStart = QStringLiteral("tav_play_on_start");
inline const QString audioDevice = QStringLiteral("tav_audio_device");
inline const QString evenLoudness = QStringLiteral("tav_even_loudness");
inline const QString songNotifications = QStringLiteral("tav_song_notifications");
inline const QString keepAwake = QStringLiteral("tav_keep_awake");
inline const QString recordingsFolder = QStringLiteral("tav_recordings_folder");
// PreferencesFormat::favoriteIds parses this text: "[7,12,7]" gives 7 and 12, and the repeat is
// not counted as dropped.
inline const QString favorites = QStringLiteral("tav_favorites");
// PreferencesFormat::votedIds turns the texts into a set, so their order is lost: "12" and "x"
// give 12 and one dropped.
inline const QString votedStations = QStringLiteral("tav_voted_stations");
inline const QString windowPositionX = QStringLiteral("tav_window_position_x");
inline const QString windowPositionY = QStringLiteral("tav_window_position_y");
inline const QString windowSizeWidth = QStringLiteral("tav_window_size_width");
inline const QString windowSizeHeight = QStringLiteral("tav_window_size_height");
inline const QString windowMaximized = QStringLiteral("tav_window_maximized");

} // namespace PreferenceKeys
