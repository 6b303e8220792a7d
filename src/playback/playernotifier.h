#pragma once

#include "core/providerkinds.h"
#include "audioservice.h"
#include "catalogue/apiservice.h"
#include "localstate/settingsservice.h"
#include "localstate/stationvolumes.h"
#include "metadataservice.h"
#include "playerstate.h"

#include <chrono>
#include <functional>

struct PlayerTimings
{
    // How long after creation the saved volume is applied.
    std::chrono::milliseconds savedVolumeDelay{100};
    // How much longer to wait for the settings when they are still loading then.
    std::chrono::milliseconds settingsLoadWait{2000};
};

// The one place through which the app plays radio: keeps the player state,
// the saved volume and mute and each station's own volume, counts clicks,
// levels the loudness when the setting asks for it, and keeps the system's
// media controls in step.
class PlayerNotifier : public StateNotifier<PlayerState>
{
    Q_OBJECT
    Q_PROPERTY(PlayerState state READ state NOTIFY stateChanged)
    // Why nothing can play at all, for the listener; empty when sound works.
    Q_PROPERTY(QString unavailable READ unavailable CONSTANT)

public:
    // `volumes` keeps the level the listener chose on each station; without
    // it every station plays at the last volume set.
    PlayerNotifier(AudioService *audio, MetadataService *metadata, ApiService *api, SettingsService *settings,
        StationVolumes *volumes, PlayerTimings timings = {}, QObject *parent = nullptr);

    QCoro::Task<> play(RadioStation station);
    QCoro::Task<> pause();
    QCoro::Task<> resume();
    QCoro::Task<> stop();
    QCoro::Task<> togglePlayPause();
    // The listener's choice: stored as the volume, and kept as the level of
    // the station in play (a level above silence; muting is for all).
    QCoro::Task<> setVolume(double volume);
    QCoro::Task<> toggleMute();
    void setNavigationCallbacks(std::function<void()> next, std::function<void()> previous);

    // For QML: requestX starts the coroutine x and returns at once.
    Q_INVOKABLE void requestPlay(const RadioStation &station) { play(station); }
    Q_INVOKABLE void requestPause() { pause(); }
    Q_INVOKABLE void requestResume() { resume(); }
    Q_INVOKABLE void requestStop() { stop(); }
    Q_INVOKABLE void requestTogglePlayPause() { togglePlayPause(); }
    Q_INVOKABLE void requestSetVolume(double volume) { setVolume(volume); }
    Q_INVOKABLE void requestToggleMute() { toggleMute(); }
    // A "play" from a media key: nothing while playing; otherwise resumes,
    // or plays the station again after a stop or a failed start, as
    // resuming a stream that is no longer open would do nothing.
    Q_INVOKABLE void playOrResume();

    [[nodiscard]] double preMuteVolume() const { return m_preMuteVolume; }
    [[nodiscard]] QString unavailable() const { return m_audio->unavailable(); }

private:
    void initListeners();
    void initMediaNotifications();
    QCoro::Task<> loadSavedVolume();
    // Gives the player `volume`; `forStation` keeps it as the level of the
    // station in play.
    QCoro::Task<> changeVolume(double volume, bool forStation);
    // The level a station plays at: its own, or the last volume set.
    [[nodiscard]] double levelFor(std::optional<qint64> stationId) const;
    // Before a station plays: its level, unless the sound is muted; then it
    // is what unmuting brings back.
    QCoro::Task<> restoreLevel(qint64 stationId);

    AudioService *m_audio;
    MetadataService *m_metadata;
    ApiService *m_api;
    SettingsService *m_settings;
    StationVolumes *m_volumes;
    PlayerTimings m_timings;
    double m_preMuteVolume = 0.7;
    // The level last given to the player (0: muted); nothing before the first.
    std::optional<double> m_level;
    // The station whose level was last given.
    std::optional<qint64> m_levelStation;
};
