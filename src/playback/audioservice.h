#pragma once

#include "catalogue/radiostation.h"
#include "playbackstate.h"
#include "streamplayer.h"

#include <QObject>
#include <QPointer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>
#include <optional>

struct AudioTimings
{
    std::chrono::milliseconds checkInterval{250};
    int checks = 20;
    std::chrono::milliseconds retryDelay{500};
    int maxRetries = 2;
};

// Plays one station at a time: starts its stream, watches it come up for a
// bounded time, retries a failed start twice, and reports state, station and
// failures on its signals (listeners connect queued, as broadcast channels).
class AudioService : public QObject
{
    Q_OBJECT

public:
    explicit AudioService(std::unique_ptr<StreamPlayer> player, AudioTimings timings = {}, QObject *parent = nullptr);
    ~AudioService() override;

    // Completes when the attempt and its retries are over; never fails.
    QCoro::Task<> play(RadioStation station);
    QCoro::Task<> pause();
    QCoro::Task<> resume();
    QCoro::Task<> stop();
    QCoro::Task<> setVolume(double volume);
    // Whether the player levels the loudness; takes effect at once.
    void setEvenLoudness(bool enabled);

    [[nodiscard]] PlaybackState state() const { return m_state; }
    [[nodiscard]] std::optional<RadioStation> currentStation() const { return m_currentStation; }
    [[nodiscard]] std::optional<QString> lastError() const { return m_lastError; }
    // The player's volume; volumeChanged follows it.
    [[nodiscard]] double volume() const;
    // Why nothing can play at all ("Audio playback is not available: …");
    // empty when the player works.
    [[nodiscard]] QString unavailable() const;
    // The sound outputs the player can play on, and the choice among them
    // (empty: the system's default); audioDevicesChanged follows the list.
    [[nodiscard]] QList<AudioDevice> audioDevices() const;
    void setAudioDevice(const QString &name);

    // Releases the player; nothing is reported afterwards.
    void dispose();

Q_SIGNALS:
    void stateChanged(PlaybackState state);
    void stationChanged(RadioStation station);
    void errorOccurred(QString message);
    void volumeChanged(double volume);
    // The stream dropped after playing and is being reopened, or no longer.
    void reconnectingChanged(bool reconnecting);
    // The playing stream's own title, as the player reports it.
    void streamTitleChanged(QString title);
    // The playing stream's codec and bitrate, as the player reports them.
    void streamFormatChanged(StreamFormat format);
    void audioDevicesChanged(QList<AudioDevice> devices);

private:
    QCoro::Task<> attempt(RadioStation station, int retryCount, quint64 request);
    void initPlayerListeners();
    void updateState(PlaybackState state);
    void fail(const QString &message);
    [[nodiscard]] bool superseded(quint64 request) const { return request != m_request || !m_player; }

    std::unique_ptr<StreamPlayer> m_player;
    AudioTimings m_timings;
    std::optional<RadioStation> m_currentStation;
    PlaybackState m_state = PlaybackState::idle;
    std::optional<QString> m_lastError;
    // Each play or stop is a new request; a start-up of an older one ends quietly.
    quint64 m_request = 0;
};
