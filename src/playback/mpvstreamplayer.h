#pragma once

#include "streamplayer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>

struct mpv_handle;
class QThread;

struct MpvOptions
{
    // Empty: the system's usual output. "null" in tests, "pulse" for a private sink.
    QString audioOutput;
    std::chrono::milliseconds openTimeout{15'000}; // bound on setSource
    // A live stream that drops after playing is reopened until the listener
    // stops it: first after this pause, doubled after each failed try...
    std::chrono::milliseconds reconnectDelay{1'000};
    // ...up to this one.
    std::chrono::milliseconds reconnectMaxDelay{30'000};
    // Keep a second, idle player ready once a stream has played (this long
    // after its start), so that the next station starts on it at once while
    // the old one closes behind it.
    bool warmSpare = false;
    std::chrono::milliseconds spareDelay{1'000};
};

// The stream player on libmpv, embedded locked down: no config files,
// scripts, youtube-dl, input bindings or terminal; certificates verified; a
// bounded cache; only http and https addresses.
class MpvStreamPlayer : public StreamPlayer
{
    Q_OBJECT

public:
    explicit MpvStreamPlayer(MpvOptions options = {}, QObject *parent = nullptr);
    ~MpvStreamPlayer() override;

    [[nodiscard]] StreamPlayerState currentState() const override { return m_state; }
    [[nodiscard]] double volume() const override { return m_volume; }
    [[nodiscard]] QString unavailableReason() const override { return m_unavailable; }

    QCoro::Task<> stop() override;
    QCoro::Task<> stopForNext() override;
    QCoro::Task<> setSource(QString url) override;
    QCoro::Task<> play() override;
    QCoro::Task<> pause() override;
    QCoro::Task<> setVolume(double volume) override;
    [[nodiscard]] QList<AudioDevice> audioDevices() const override { return m_devices; }
    void setAudioDevice(const QString &name) override;
    void setEvenLoudness(bool enabled) override;

    // Accepted stream addresses: http or https with a host.
    // Opens libmpv in the background, so that the first player starts at once.
    static void preloadLibrary();
    // What our own build of mpv carries in its version ("mpv 0.35.1+tavuro.…"),
    // set by the build scripts from the patches it was built with.
    static constexpr const char *OwnBuildMark = "+tavuro.";
    // The libmpv opened (opening it first), or empty when none could be.
    [[nodiscard]] static QString libraryFile();

    [[nodiscard]] static bool isPlayableAddress(const QString &url);
    // Whether the next station will start on the idle second player.
    [[nodiscard]] bool hasWarmSpare() const { return m_spare != nullptr; }

Q_SIGNALS:
    // Internal: a load finished (empty text) or failed (the reason).
    void loadFinished(QString failure);
    void stopped();

private:
    // Opens and sets up libmpv; why it could not, or nothing.
    QString start();
    // A new player with our options, set up and observed; why it could not, or nothing.
    QString createHandle(mpv_handle *&handle);
    // Makes the idle player that takes the next station, when wanted and missing.
    void prepareSpare();
    void adoptSpare();
    // The old stream goes to the spare's place and closes there; the spare plays next.
    void takeSpare();
    // Lets go of the source: no reconnection, and a waiting load fails.
    void leaveSource();
    void drainEvents();
    void setPhase(ProcessingPhase phase);
    void setPlaying(bool playing);
    // Asks mpv to pause or play; throws when it refuses.
    void setPaused(bool paused);
    void command(std::initializer_list<const char *> args);
    // Waits the next pause of the back-off, then reopens the source.
    void scheduleReconnect();
    void reopen();
    void setReconnecting(bool reconnecting);
    void setFormat(StreamFormat format);
    // Asks mpv for the bitrate it measures; the answer comes as an event.
    void readBitrate();
    // Reads it after DELAY, while the stream plays.
    void readBitrateIn(std::chrono::milliseconds delay);

    MpvOptions m_options;
    mpv_handle *m_mpv = nullptr; // the player the listener hears
    mpv_handle *m_spare = nullptr; // idle, or closing what played before
    // The spare is made on a thread of its own (it takes a frame's time or
    // more), then taken up here.
    QThread *m_spareMaker = nullptr;
    mpv_handle *m_made = nullptr;
    QString m_madeWhy;
    QString m_audioDevice; // as chosen, for the spare too
    StreamPlayerState m_state;
    double m_volume = 1.0;
    bool m_evenLoudness = false;
    QString m_source;
    bool m_loading = false; // a setSource is waiting
    // A stream was left to be replaced by the next loadfile: until that file
    // starts, a file's end is the replaced one's close.
    bool m_replacing = false;
    bool m_started = false; // the current source has played
    bool m_dropped = false; // it played, then dropped; not back yet
    bool m_reconnecting = false; // as last announced
    int m_reconnects = 0; // tries since it last played steadily
    quint64 m_lastEntry = 0; // mpv's id of the last entry of an opened playlist
    QTimer m_reconnectTimer;
    QTimer m_bitrateTimer; // the next reading of the bitrate while playing
    QElapsedTimer m_playingSince;
    QString m_streamTitle; // as last announced
    StreamFormat m_format; // as last announced
    QString m_unavailable; // why libmpv could not be started; m_mpv is then null
    QList<AudioDevice> m_devices; // as mpv last listed them
};
