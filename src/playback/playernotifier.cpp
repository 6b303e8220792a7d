#include "playernotifier.h"
#include "playbacklog.h"

#include "desktop/medianotificationservice.h"

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTimer>
#include <QPointer>
#include <QTimer>

namespace {

// A volume as the log lines write it: 0.7, 1.0, 0.45.
QString volumeText(double volume)
{
    QString text = QString::number(volume, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')))
        text += QStringLiteral(".0");
    return text;
}

} // namespace

PlayerNotifier::PlayerNotifier(AudioService *audio, MetadataService *metadata, ApiService *api,
    SettingsService *settings, PlayerTimings timings, QObject *parent)
    : StateNotifier<PlayerState>({}, parent)
    , m_audio(audio)
    , m_metadata(metadata)
    , m_api(api)
    , m_settings(settings)
    , m_timings(timings)
{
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
    const AppSettings settings = m_settings->settings();
    m_preMuteVolume = settings.preMuteVolume;
    co_await m_audio->setVolume(settings.volume);
    qCInfo(lcPlayback).noquote() << QStringLiteral("[PlayerNotifier] Loaded saved volume: %1, preMuteVolume: %2")
                             .arg(volumeText(settings.volume), volumeText(m_preMuteVolume));
}

QCoro::Task<> PlayerNotifier::play(RadioStation station)
{
    setState(state().copyWith({}));
    QPointer<PlayerNotifier> self(this);
    co_await m_audio->play(station);
    if (!self)
        co_return;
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
    default:
        if (state().currentStation)
            co_await play(*state().currentStation);
        break;
    }
}

QCoro::Task<> PlayerNotifier::setVolume(double volume)
{
    co_await m_audio->setVolume(volume);
    co_await m_settings->setVolume(volume);
}

QCoro::Task<> PlayerNotifier::toggleMute()
{
    if (state().volume > 0) {
        m_preMuteVolume = state().volume;
        co_await m_settings->setPreMuteVolume(m_preMuteVolume);
        co_await setVolume(0);
    } else {
        co_await setVolume(m_preMuteVolume);
    }
}

void PlayerNotifier::setNavigationCallbacks(std::function<void()> /*next*/, std::function<void()> /*previous*/)
{
    qCInfo(lcPlayback).noquote() << QStringLiteral("[PlayerNotifier] Navigation callbacks registered");
}
