#pragma once

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QString>

#include <QCoro/QCoroTask>

#include <stdexcept>

// How far the platform player has got with the current stream.
enum class ProcessingPhase { idle, loading, buffering, ready, completed };

[[nodiscard]] QString processingPhaseName(ProcessingPhase phase);

struct StreamPlayerState
{
    bool playing = false;
    ProcessingPhase phase = ProcessingPhase::idle;

    friend bool operator==(const StreamPlayerState &, const StreamPlayerState &) = default;
};
Q_DECLARE_METATYPE(StreamPlayerState)

// What the playing stream is, as the player decodes it: the codec's short
// name ("mp3", "aac", "opus") and the bitrate in kbit/s; empty and 0 while
// the player does not know.
struct StreamFormat
{
    QString codec;
    int bitrate = 0;

    [[nodiscard]] bool isEmpty() const { return codec.isEmpty() && bitrate <= 0; }
    friend bool operator==(const StreamFormat &, const StreamFormat &) = default;
};
Q_DECLARE_METATYPE(StreamFormat)

// A sound output the player can play on: the player's name for it and its
// readable description ("Speakers", "USB Headset").
struct AudioDevice
{
    QString name;
    QString description;

    friend bool operator==(const AudioDevice &, const AudioDevice &) = default;
};
Q_DECLARE_METATYPE(AudioDevice)

// A failure of the platform player; its text form is what the listener sees
// after "Failed to play station: ".
class StreamPlayerError : public std::runtime_error
{
public:
    explicit StreamPlayerError(const QString &message)
        : std::runtime_error(message.toStdString())
    {
    }
    [[nodiscard]] QString toString() const { return QStringLiteral("PlayerException: ") + QString::fromUtf8(what()); }
};

// The audio stream player the app plays through. Operations complete on the
// event loop; setSource, play, pause and stop throw StreamPlayerError.
class StreamPlayer : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    [[nodiscard]] virtual StreamPlayerState currentState() const = 0;
    [[nodiscard]] bool playing() const { return currentState().playing; }
    [[nodiscard]] virtual double volume() const = 0;
    // Why this player cannot play anything at all (its library is missing or
    // would not start), for the listener; empty when it can.
    [[nodiscard]] virtual QString unavailableReason() const { return {}; }

    virtual QCoro::Task<> stop() = 0;
    // Stops what plays because another stream is about to replace it: it is
    // silent at once, and a player that can close it behind the next
    // setSource need not wait for its close. Stops and waits unless a player
    // knows better.
    virtual QCoro::Task<> stopForNext() { return stop(); }
    // Completes when the stream is open; throws when it cannot be opened.
    virtual QCoro::Task<> setSource(QString url) = 0;
    virtual QCoro::Task<> play() = 0;
    virtual QCoro::Task<> pause() = 0;
    virtual QCoro::Task<> setVolume(double volume) = 0;
    // The sound outputs the system offers now, without the system's default.
    [[nodiscard]] virtual QList<AudioDevice> audioDevices() const { return {}; }
    // Plays on this output from now on, at once; empty for the system's
    // default.
    virtual void setAudioDevice(const QString &name) { Q_UNUSED(name) }
    // Levels the loudness of what plays (on) or plays it as it comes (off),
    // from now on and on the stream already playing.
    virtual void setEvenLoudness(bool enabled) { Q_UNUSED(enabled) }

Q_SIGNALS:
    // Whenever the playing flag or the phase changes.
    void stateChanged(StreamPlayerState state);
    // A failure while a stream plays.
    void playbackError(QString message);
    void volumeChanged(double volume);
    // A stream that had played dropped and is being reopened (true), or it
    // is back, stopped or replaced (false).
    void reconnectingChanged(bool reconnecting);
    // The title the stream itself carries (ICY StreamTitle) as it changes;
    // empty when the stream has none or a new stream starts.
    void streamTitleChanged(QString title);
    // The stream's codec and bitrate as the player learns them; empty when a
    // new stream starts or none plays.
    void streamFormatChanged(StreamFormat format);
    // The outputs came or went.
    void audioDevicesChanged(QList<AudioDevice> devices);
};
