/*
 * Starts, retries and stops one radio stream on a StreamPlayer and turns the player's phases into
 * a PlaybackState for listeners. play() takes a new number from m_request and runs attempt(),
 * which loads the stream, polls until it plays and calls itself again after a failure. stop(),
 * dispose() and a later play() raise m_request, so an attempt that is still waiting gives up at
 * its next check. State arrives by two ways, the player's signals and the methods here, and both
 * pass through updateState().
 */
#include "audioservice.h"

#include "core/logtext.h"
#include "playbacklog.h"

#include <QCoro/QCoroTimer>
#include <QTimer>

#include <algorithm>

namespace {

const LogTag logLine(lcPlayback, "AudioService");

QString boolText(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

QCoro::Task<> sleep(std::chrono::milliseconds duration)
{
    // The timer lives in the coroutine's frame, so it survives the suspension, and the event loop
    // keeps running meanwhile.
    QTimer timer;
    timer.setSingleShot(true);
    timer.start(duration);
    co_await timer;
}

} // namespace

AudioService::AudioService(std::unique_ptr<StreamPlayer> player, AudioTimings timings, QObject *parent)
    : QObject(parent)
    , m_player(std::move(player))
    , m_timings(timings)
{
    initPlayerListeners();
}

AudioService::~AudioService() = default;

void AudioService::initPlayerListeners()
{
    connect(m_player.get(), &StreamPlayer::stateChanged, this, [this](StreamPlayerState s) {
        switch (s.phase) {
        case ProcessingPhase::loading:
        case ProcessingPhase::buffering:
            updateState(PlaybackState::loading);
            break;
        case ProcessingPhase::ready:
            // The ready phase only means that the stream can play; the playing flag decides
            // between playing and paused.
            updateState(s.playing ? PlaybackState::playing : PlaybackState::paused);
            break;
        case ProcessingPhase::completed:
            updateState(PlaybackState::stopped);
            break;
        case ProcessingPhase::idle:
            updateState(PlaybackState::idle);
            break;
        }
    });
    connect(m_player.get(), &StreamPlayer::playbackError, this, [this](const QString &message) {
        // An error signalled by the player is reported at once and starts no retry; retries belong
        // to attempt(). The text is stored before the signal goes out.
        m_lastError = tr("Playback error: %1").arg(message);
        Q_EMIT errorOccurred(*m_lastError);
        updateState(PlaybackState::error);
    });
    connect(m_player.get(), &StreamPlayer::volumeChanged, this, &AudioService::volumeChanged);
    connect(m_player.get(), &StreamPlayer::reconnectingChanged, this, &AudioService::reconnectingChanged);
    connect(m_player.get(), &StreamPlayer::streamTitleChanged, this, &AudioService::streamTitleChanged);
    connect(m_player.get(), &StreamPlayer::streamFormatChanged, this, &AudioService::streamFormatChanged);
    connect(m_player.get(), &StreamPlayer::audioDevicesChanged, this, &AudioService::audioDevicesChanged);
}

QList<AudioDevice> AudioService::audioDevices() const
{
    return m_player ? m_player->audioDevices() : QList<AudioDevice>();
}

void AudioService::setAudioDevice(const QString &name)
{
    if (m_player)
        m_player->setAudioDevice(name);
}

void AudioService::updateState(PlaybackState state)
{
    // Loading and buffering both map to loading, so a player moving between them causes one
    // signal, not two.
    if (state == m_state)
        return;
    m_state = state;
    Q_EMIT stateChanged(state);
}

void AudioService::fail(const QString &message)
{
    // Leaves m_state alone: pause() and stop() report a failure without changing it, while the
    // other callers set the error state themselves.
    m_lastError = message;
    Q_EMIT errorOccurred(message);
}

double AudioService::volume() const
{
    return m_player ? m_player->volume() : 1.0;
}

QString AudioService::unavailable() const
{
    const QString reason = m_player ? m_player->unavailableReason() : QString();
    return reason.isEmpty() ? QString() : tr("Audio playback is not available: %1").arg(reason);
}

QCoro::Task<> AudioService::play(RadioStation station)
{
    // Without a player there is nothing to try again.
    if (const QString reason = unavailable(); !reason.isEmpty()) {
        // Raised here too, so that an earlier attempt still waiting does not carry on behind this
        // failure.
        ++m_request;
        m_currentStation = station;
        Q_EMIT stationChanged(station);
        fail(reason);
        updateState(PlaybackState::error);
        co_return;
    }
    // The number is taken once per play() and shared by its retries, so they stand or fall
    // together.
    co_await attempt(std::move(station), 0, ++m_request);
}

QCoro::Task<> AudioService::attempt(RadioStation station, int retryCount, quint64 request)
{
    // The service may be destroyed during any co_await below. self is then null and must be tested
    // before superseded(), which is a call on this object.
    QPointer<AudioService> self(this);
    const int n = retryCount + 1;
    m_lastError.reset();
    m_currentStation = station;
    Q_EMIT stationChanged(station);
    updateState(PlaybackState::loading);

    const QString address = station.streamUrl();
    logLine(QStringLiteral("Playing: %1 (attempt %2)").arg(LogText::brief(address)).arg(n));

    // C++ allows no co_await inside a catch block, so the handler only notes the failure and the
    // retry runs after it.
    std::optional<QString> failure;
    try {
        // What played falls silent at once; the player closes it behind the
        // new stream rather than before it.
        co_await m_player->stopForNext();
        if (!self || superseded(request))
            co_return;
        logLine(QStringLiteral("Stopped previous playback"));
        co_await m_player->setSource(address);
        if (!self || superseded(request))
            co_return;
        logLine(QStringLiteral("URL set, calling play()..."));
        co_await m_player->play();
        if (!self || superseded(request))
            co_return;
        logLine(QStringLiteral("play() called, waiting for stream..."));

        // The wait lasts at most checks times checkInterval, and a noted failure ends it early.
        for (int i = 0; i < m_timings.checks && !failure; ++i) {
            co_await sleep(m_timings.checkInterval);
            if (!self || superseded(request))
                co_return;
            const StreamPlayerState s = m_player->currentState();
            logLine(QStringLiteral("Check %1: processing=%2, playing=%3")
                        .arg(i)
                        .arg(processingPhaseName(s.phase), boolText(s.playing)));
            if (s.phase == ProcessingPhase::ready && s.playing) {
                logLine(QStringLiteral("Playback started successfully"));
                co_return;
            }
            // An idle player is tolerated in checks 0 to 2, while the stream may still be opening;
            // from check 3, the fourth look, it counts as a failed connection.
            if (s.phase == ProcessingPhase::idle && !s.playing && i > 2)
                failure = QStringLiteral("Exception: Stream failed to connect");
        }
        // A player that is set to play but is still buffering after the last check is no failure;
        // the attempt ends quietly and the player's signals carry the state on.
        if (!failure && !m_player->playing())
            failure = QStringLiteral("Exception: Playback did not start within timeout");
    } catch (const StreamPlayerError &error) {
        failure = error.toString();
    }
    // The failure of a superseded attempt is dropped, so it cannot put an error over the station
    // chosen since.
    if (!self || superseded(request) || !failure)
        co_return;

    logLine(QStringLiteral("Error (attempt %1): %2").arg(n).arg(*failure));
    // With maxRetries at 2, retryCount 0 and 1 lead to another try and 2 falls through to the
    // error, which makes three attempts. Failures before the last are only logged.
    if (retryCount < m_timings.maxRetries) {
        logLine(QStringLiteral("Retrying... (%1/%2)").arg(n).arg(m_timings.maxRetries));
        co_await sleep(m_timings.retryDelay);
        if (!self || superseded(request))
            co_return;
        co_await attempt(std::move(station), retryCount + 1, request);
        co_return;
    }
    fail(tr("Failed to play station: %1").arg(*failure));
    updateState(PlaybackState::error);
    logLine(QStringLiteral("All retries failed: ") + *failure);
}

QCoro::Task<> AudioService::pause()
{
    if (!m_player)
        co_return;
    try {
        co_await m_player->pause();
    } catch (const StreamPlayerError &error) {
        fail(tr("Failed to pause playback: %1").arg(error.toString()));
    }
}

QCoro::Task<> AudioService::resume()
{
    // Resuming needs a station from an earlier play(). It makes a single try, without the polling
    // and retries of attempt().
    if (!m_player || !m_currentStation)
        co_return;
    QPointer<AudioService> self(this);
    try {
        co_await m_player->play();
    } catch (const StreamPlayerError &error) {
        if (!self)
            co_return;
        fail(tr("Failed to resume playback: %1").arg(error.toString()));
        updateState(PlaybackState::error);
    }
}

QCoro::Task<> AudioService::stop()
{
    if (!m_player)
        co_return;
    ++m_request; // a start-up still under way gives way to the stop
    QPointer<AudioService> self(this);
    try {
        co_await m_player->stop();
        // Set here because the player's listener would map an idle player to idle, not to stopped.
        if (self)
            updateState(PlaybackState::stopped);
    } catch (const StreamPlayerError &error) {
        if (self)
            fail(tr("Failed to stop playback: %1").arg(error.toString()));
    }
}

QCoro::Task<> AudioService::setVolume(double volume)
{
    if (!m_player)
        co_return;
    // Values outside the range are moved to its edge: 1.3 becomes 1.0 and -0.2 becomes 0.0.
    co_await m_player->setVolume(std::clamp(volume, 0.0, 1.0));
}

void AudioService::setEvenLoudness(bool enabled)
{
    if (m_player)
        m_player->setEvenLoudness(enabled);
}

void AudioService::dispose()
{
    // Comes first, so that a waiting attempt leaves at its next check and does not reach for the
    // released player.
    ++m_request;
    if (m_player) {
        m_player->disconnect(this);
        // release() leaves m_player null, which the other methods test for. The player itself is
        // deleted later from the event loop, so dispose() may be called from within one of its
        // signals.
        m_player.release()->deleteLater();
    }
}
