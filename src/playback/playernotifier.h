#pragma once

#include "core/providerkinds.h"
#include "audioservice.h"
#include "catalogue/apiservice.h"
#include "localstate/settingsservice.h"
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
// the saved volume and mute, counts clicks, and keeps the system's media
// controls in step.
class PlayerNotifier : public StateNotifier<PlayerState>
{
    Q_OBJECT
    Q_PROPERTY(PlayerState state READ state NOTIFY stateChanged)
    // Why nothing can play at all, for the listener; empty when sound works.
    Q_PROPERTY(QString unavailable READ unavailable CONSTANT)

public:
    PlayerNotifier(AudioService *audio, MetadataService *metadata, ApiService *api, SettingsService *settings,
        PlayerTimings timings = {}, QObject *parent = nullptr);

    QCoro::Task<> play(RadioStation station);
    QCoro::Task<> pause();
    QCoro::Task<> resume();
    QCoro::Task<> stop();
    QCoro::Task<> togglePlayPause();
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

    AudioService *m_audio;
    MetadataService *m_metadata;
    ApiService *m_api;
    SettingsService *m_settings;
    PlayerTimings m_timings;
    double m_preMuteVolume = 0.7;
};
