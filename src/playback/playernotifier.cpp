/*
 * Turns listener requests into calls on the audio, metadata and settings services, and folds the
 * signals they send back into one PlayerState. Those signals are queued, so the state follows a
 * call only once the event loop runs, not when the call returns. The level last given to the
 * player is tracked apart from that state and stays empty until the saved volume has been applied.
 * Playing a station first settles its level, then starts the audio, then records the station.
 */
#include "playernotifier.h"
#include "playbacklog.h"

#include "desktop/medianotificationservice.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace {

// A volume as the log lines write it: 0.7, 1.0, 0.45.
QString volumeText(double volume)
{
    // The shortest form that reads back as the same number: 0.45 stays as it is, while 1 comes out
    // as "1" and gets ".0" added below. Text with an exponent is left alone.
    QString text = QString::number(volume, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

PlayerNotifier::PlayerNotifier(AudioService *audio, MetadataService *metadata, ApiService *api,
    SettingsService *settings, StationVolumes *volumes, PlayerTimings timings, QObject *parent)
    : StateNotifier<PlayerState>({}, parent)
    , m_audio(audio)
    , m_metadata(metadata)
    , m_api(api)
    , m_settings(settings)
    , m_volumes(volumes)
    , m_timings(timings)
{
    // Listeners come first, so that the volume change made by the last call reaches the state.
    // That call runs only to its first wait here; the rest follows from the event loop.
    initListeners();
    initMediaNotifications();
    loadSavedVolume();
}

void PlayerNotifier::initListeners()
{
    connect(
        m_audio, &AudioService::stateChanged, this,
        [this](PlaybackState playbackState) {
            setState(state().copyWith({.playbackState = playbackState}));
            if (mediaNotificationService)
                mediaNotificationService->updatePlaybackState(playbackState == PlaybackState::playing);
        },
        Qt::QueuedConnection);
    connect(
        m_audio, &AudioService::stationChanged, this,
        [this](const RadioStation &station) {
            m_metadata->clearMetadata(false);
            // A different station never shows the previous one's track, not
            // even until its own first answer arrives.
            const bool switched = state().currentStation && state().currentStation->id() != station.id();
            // Playing the same station again, or the first one ever, is no switch, so a track
            // already in the state is not cleared here.
            setState(state().copyWith({.currentStation = station, .clearMetadata = switched}));
            m_metadata->startPolling(station.id());
            if (mediaNotificationService) {
                mediaNotificationService->updateStation(station);
                if (switched)
                    mediaNotificationService->updateMetadata(std::nullopt);
            }
        },
        Qt::QueuedConnection);
    connect(
        m_audio, &AudioService::volumeChanged, this,
        [this](double volume) { setState(state().copyWith({.volume = volume})); }, Qt::QueuedConnection);
    connect(
        m_audio, &AudioService::reconnectingChanged, this,
        [this](bool reconnecting) { setState(state().copyWith({.reconnecting = reconnecting})); }, Qt::QueuedConnection);
    connect(
        m_audio, &AudioService::errorOccurred, this,
        [this](const QString &message) { setState(state().copyWith({.error = message})); }, Qt::QueuedConnection);
    connect(
        m_audio, &AudioService::streamTitleChanged, this,
        [this](const QString &title) {
            // Queued signals from one sender arrive in the order sent, so a title sent after a
            // station change is filed under the new station. One that comes before any station is
            // dropped.
            if (state().currentStation)
                m_metadata->setStreamTitle(state().currentStation->id(), title);
        },
        Qt::QueuedConnection);
    connect(
        m_audio, &AudioService::streamFormatChanged, this,
        [this](const StreamFormat &format) { setState(state().copyWith({.streamFormat = format})); },
        Qt::QueuedConnection);
    connect(
        m_metadata, &MetadataService::metadataChanged, this,
        [this](const std::optional<RadioMetadata> &metadata) {
            setState(metadata ? state().copyWith({.metadata = metadata}) : state().copyWith({.clearMetadata = true}));
            if (mediaNotificationService)
                mediaNotificationService->updateMetadata(metadata);
        },
        Qt::QueuedConnection);
    // The levelling follows the setting at once, on the stream as it plays.
    connect(
        m_settings, &SettingsService::settingsChanged, this,
        [this](const AppSettings &settings) { m_audio->setEvenLoudness(settings.evenLoudness); }, Qt::QueuedConnection);
    // Settings loaded before the connection above was made may send no further change, so their
    // value is applied directly.
    if (m_settings->isLoaded())
        m_audio->setEvenLoudness(m_settings->settings().evenLoudness);
}

void PlayerNotifier::initMediaNotifications()
{
    if (!mediaNotificationService)
        return;
    mediaNotificationService->setPlayHandler([this] { playOrResume(); });
    mediaNotificationService->setPauseHandler([this] { pause(); });
    mediaNotificationService->setStopHandler([this] { stop(); });
}

QCoro::Task<> PlayerNotifier::loadSavedVolume()
{
    // Becomes null if the notifier is destroyed during a wait; it is checked before members are
    // used again.
    QPointer<PlayerNotifier> self(this);
    QTimer delay;
    delay.setSingleShot(true);
    delay.start(m_timings.savedVolumeDelay);
    co_await delay;
    if (!self)
        co_return;
    // The settings are read from a local file and are normally loaded by now;
    // if not, wait a little for them rather than apply the defaults over the
    // user's saved volume.
    if (!m_settings->isLoaded())
        co_await qCoro(m_settings, &SettingsService::loaded, m_timings.settingsLoadWait);
    if (!self)
        co_return;
    // Also reached when the wait above times out, with whatever the settings hold by then.
    const AppSettings settings = m_settings->settings();
    m_preMuteVolume = settings.preMuteVolume;
    // Muted at the last exit stays muted, whatever plays; a station that
    // started meanwhile keeps its own level.
    const std::optional<double> own = m_volumes && m_levelStation ? m_volumes->find(*m_levelStation) : std::nullopt;
    // With a saved volume of 0 and a station level of 0.4, the sound stays at 0 and unmuting gives
    // 0.4.
    if (settings.volume == 0 && own)
        m_preMuteVolume = *own;
    // When not muted, a station level of 0.4 wins over a saved 0.8; without one, 0.8 is used.
    m_level = settings.volume == 0 ? 0.0 : own.value_or(settings.volume);
    co_await m_audio->setVolume(*m_level);
    qCInfo(lcPlayback).noquote() << QStringLiteral("[PlayerNotifier] Loaded saved volume: %1, preMuteVolume: %2")
                             .arg(volumeText(settings.volume), volumeText(m_preMuteVolume));
}

double PlayerNotifier::levelFor(std::optional<qint64> stationId) const
{
    const std::optional<double> own = m_volumes && stationId ? m_volumes->find(*stationId) : std::nullopt;
    return own.value_or(m_settings->settings().volume);
}

QCoro::Task<> PlayerNotifier::restoreLevel(qint64 stationId)
{
    // Recorded before any early return, because loadSavedVolume() reads it to find the level of a
    // station started before the saved volume was applied.
    m_levelStation = stationId;
    // Before the saved volume is loaded it is loaded for this station.
    if (!m_level)
        co_return;
    // Muted: the player is left silent and only the level to return to changes. A station without
    // its own level keeps the previous one.
    if (*m_level == 0) {
        if (const std::optional<double> own = m_volumes ? m_volumes->find(stationId) : std::nullopt)
            m_preMuteVolume = *own;
        co_return;
    }
    const double level = levelFor(stationId);
    // A level of 0 is not passed on, as it would count as muted from then on. For example, with
    // 0.8 saved, a station kept at 0.3 lowers the player to 0.3, and a next one without a level
    // brings it back to 0.8.
    if (level == *m_level || level <= 0)
        co_return;
    // Set before the wait, so that a call running meanwhile compares against the new level.
    m_level = level;
    co_await m_audio->setVolume(level);
}

QCoro::Task<> PlayerNotifier::play(RadioStation station)
{
    setState(state().copyWith({}));
    QPointer<PlayerNotifier> self(this);
    // Finished before the audio starts, so the station is not first heard at the previous one's
    // level.
    co_await restoreLevel(station.id());
    if (!self)
        co_return;
    co_await m_audio->play(station);
    if (!self)
        co_return;
    // Reached once the audio service's play has completed; an exception from it skips both the
    // click and the last station. The listener's own stations are not counted.
    if (!station.isOwn())
        m_api->recordStationClick(station.id());
    m_settings->setLastStation(station.id());
}

void PlayerNotifier::playOrResume()
{
    if (state().playbackState != PlaybackState::playing)
        togglePlayPause();
}

QCoro::Task<> PlayerNotifier::pause()
{
    co_await m_audio->pause();
}

QCoro::Task<> PlayerNotifier::resume()
{
    co_await m_audio->resume();
}

QCoro::Task<> PlayerNotifier::stop()
{
    // Polling ends before the clearing, so that no new poll is started to fill the track in again.
    // The station stays in the state, which lets togglePlayPause() play it again.
    m_metadata->stopPolling();
    m_metadata->clearMetadata();
    co_await m_audio->stop();
}

QCoro::Task<> PlayerNotifier::togglePlayPause()
{
    switch (state().playbackState) {
    case PlaybackState::playing:
        co_await pause();
        break;
    case PlaybackState::paused:
        co_await resume();
        break;
    // Idle, loading, stopped and error all start the station afresh through play(), including its
    // level; without a station nothing happens.
    default:
        if (state().currentStation)
            co_await play(*state().currentStation);
        break;
    }
}

QCoro::Task<> PlayerNotifier::setVolume(double volume)
{
    co_await changeVolume(volume, true);
}

QCoro::Task<> PlayerNotifier::changeVolume(double volume, bool forStation)
{
    m_level = std::clamp(volume, 0.0, 1.0);
    // Kept for the station only while it is in play: one stopped or failed
    // is no longer being listened to.
    const PlaybackState playback = m_audio->state();
    const std::optional<RadioStation> station = m_audio->currentStation();
    if (forStation && m_volumes && station
        && (playback == PlaybackState::loading || playback == PlaybackState::playing || playback == PlaybackState::paused))
        m_volumes->set(station->id(), *m_level);
    co_await m_audio->setVolume(volume);
    co_await m_settings->setVolume(volume);
}

QCoro::Task<> PlayerNotifier::toggleMute()
{
    // Muting is for every station: neither muting nor unmuting changes a
    // station's own level.
    if (state().volume > 0) {
        // Muting at 0.45 stores 0.45, then sets 0; the next call finds 0 and brings 0.45 back,
        // unless a station played meanwhile has put its own level there. It is stored before the
        // volume drops, so that the saved 0 has a level to return to.
        m_preMuteVolume = state().volume;
        co_await m_settings->setPreMuteVolume(m_preMuteVolume);
        co_await changeVolume(0, false);
    } else {
        co_await changeVolume(m_preMuteVolume, false);
    }
}

void PlayerNotifier::setNavigationCallbacks(std::function<void()> /*next*/, std::function<void()> /*previous*/)
{
    qCInfo(lcPlayback).noquote() << QStringLiteral("[PlayerNotifier] Navigation callbacks registered");
}
