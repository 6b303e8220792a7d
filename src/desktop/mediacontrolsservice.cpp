/*
 * Turns the player's station, track and playing state into what the system's controls show, and
 * the controls' requests into handler calls. init must succeed before an update has any effect: it
 * starts the backend, connects its signals and sets m_ready, which the update methods check.
 * Station and metadata are kept separately, and a change to either goes through refresh, which
 * builds the whole display anew with displayFor. dispose cuts the connections and stops the
 * backend.
 */
#include "mediacontrolsservice.h"
#include "desktoplog.h"

#include "catalogue/apiconfig.h"

#include <QCoro/QCoroTimer>

namespace {

// This tag and the SMTC wording of the messages serve whichever backend is running, MPRIS
// included.
const LogTag logLine(lcDesktop, "WindowsMediaNotification");

} // namespace

MediaControlsService::MediaControlsService(std::unique_ptr<MediaControlsBackend> backend, QString baseUrl,
                                           std::chrono::milliseconds initDelay, QObject *parent)
    : QObject(parent)
    , m_backend(std::move(backend))
    , m_baseUrl(std::move(baseUrl))
    , m_initDelay(initDelay)
{
}

MediaControlsService::~MediaControlsService() = default;

QCoro::Task<> MediaControlsService::init()
{
    // The coroutine goes on using members after the wait, so the object must outlive it.
    if (m_initDelay.count() > 0)
        co_await QCoro::sleepFor(m_initDelay);
    try {
        if (!m_backend)
            throw std::runtime_error("no media controls on this system");
        // Starting comes first: if it throws, nothing is connected and m_ready stays false. The
        // error is logged and not passed on, so a caller learns the outcome from isReady.
        m_backend->start();
        connect(m_backend.get(), &MediaControlsBackend::buttonPressed, this, &MediaControlsService::onButton);
        connect(m_backend.get(), &MediaControlsBackend::volumeRequested, this, [this](double volume) {
            if (m_onVolume)
                m_onVolume(volume);
        });
        connect(m_backend.get(), &MediaControlsBackend::raiseRequested, this, [this] {
            if (m_onRaise)
                m_onRaise();
        });
        connect(m_backend.get(), &MediaControlsBackend::quitRequested, this, [this] {
            if (m_onQuit)
                m_onQuit();
        });
        m_ready = true;
        logLine(QStringLiteral("SMTC initialized"));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("Error initializing SMTC: ") + QString::fromUtf8(error.what()));
    }
}

void MediaControlsService::onButton(MediaControlsBackend::Button button)
{
    using Button = MediaControlsBackend::Button;
    switch (button) {
    case Button::play: play(); break;
    case Button::pause: pause(); break;
    case Button::stop: stop(); break;
    // The toggle relies on the last state given to updatePlaybackState, not on anything the
    // backend reports.
    case Button::playPause: m_playing ? pause() : play(); break;
    // A radio has no next or previous station to go to.
    case Button::next:
    case Button::previous:
    case Button::other: break;
    }
}

void MediaControlsService::updateStation(const RadioStation &station)
{
    // A station given before init has succeeded is dropped, not stored for later.
    if (!m_ready)
        return;
    m_station = station;
    refresh();
}

void MediaControlsService::updateMetadata(const std::optional<RadioMetadata> &metadata)
{
    if (!m_ready)
        return;
    // Metadata that comes before the first station is kept and shown with it; nullopt brings back
    // the plain station display.
    m_metadata = metadata;
    refresh();
}

void MediaControlsService::updatePlaybackState(bool playing)
{
    if (!m_ready)
        return;
    // Stored before the backend is told, so the play/pause button follows the new state even if
    // that call throws.
    m_playing = playing;
    try {
        m_backend->setPlaying(playing);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("Error updating playback state: ") + QString::fromUtf8(error.what()));
    }
}

void MediaControlsService::updateVolume(double volume)
{
    if (m_ready)
        m_backend->setVolume(volume);
}

QString MediaControlsService::toAbsoluteUrl(const std::optional<QString> &url) const
{
    // Inline data counts as no picture, which lets displayFor move on to its next choice.
    if (!url || url->isEmpty() || url->startsWith(QLatin1String("data:")))
        return {};
    if (url->startsWith(QLatin1String("http://")) || url->startsWith(QLatin1String("https://")))
        return *url;
    if (url->startsWith(QLatin1Char('/')))
        return m_baseUrl + *url;
    return m_baseUrl + QLatin1Char('/') + *url;
}

MediaControlsBackend::Display MediaControlsService::displayFor(const RadioStation &station,
                                                               const std::optional<RadioMetadata> &metadata) const
{
    MediaControlsBackend::Display display;
    display.album = station.stationName;
    // The catalogue has no picture of a station the listener added, and is
    // never asked about one.
    const QString stationIcon = station.isOwn() ? QString() : ApiConfig(m_baseUrl).favicon(station.id());
    const std::optional<QString> title = metadata ? metadata->title : std::nullopt;
    // A record without a title is treated like no record: its artist and artwork are ignored too.
    // With the title "Blue", no artist and the station "Jazz", the display reads title "Blue",
    // artist "Jazz", album "Jazz".
    if (title && !title->isEmpty()) {
        // Now playing: the track, by its artist or else the station.
        const std::optional<QString> artist = metadata->artist;
        display.title = *title;
        display.artist = artist && !artist->isEmpty() ? *artist : station.stationName;
        display.thumbnail = toAbsoluteUrl(metadata->artwork);
        // Pictures are tried in order: the track's artwork, the station's own favicon, then the
        // catalogue's icon, which is empty for a listener's own station.
        if (display.thumbnail.isEmpty())
            display.thumbnail = toAbsoluteUrl(station.favicon);
        if (display.thumbnail.isEmpty())
            display.thumbnail = stationIcon;
    } else {
        display.title = station.stationName;
        display.artist = station.country ? *station.country : QStringLiteral("Radio");
        display.thumbnail = toAbsoluteUrl(station.favicon);
        if (display.thumbnail.isEmpty())
            display.thumbnail = stationIcon;
    }
    return display;
}

void MediaControlsService::refresh()
{
    if (!m_ready || !m_station)
        return;
    try {
        const MediaControlsBackend::Display display = displayFor(*m_station, m_metadata);
        logLine(QStringLiteral("Thumbnail URL: ") + display.thumbnail);
        m_backend->show(display);
        logLine(QStringLiteral("Updated: ") + display.artist + QStringLiteral(" - ") + display.title);
    } catch (const std::exception &error) {
        logLine(QStringLiteral("Error updating metadata: ") + QString::fromUtf8(error.what()));
    }
}

QCoro::Task<> MediaControlsService::dispose()
{
    logLine(QStringLiteral("Disposing SMTC..."));
    setPlayHandler({});
    setPauseHandler({});
    setStopHandler({});
    try {
        if (m_ready) {
            // Disconnecting before stop keeps signals sent while stopping from coming back here.
            // It also silences the volume, raise and quit handlers, which are not cleared above.
            m_backend->disconnect(this);
            m_backend->stop();
            m_ready = false;
        }
        // The wait happens even when the backend was never started.
        co_await QCoro::sleepFor(std::chrono::milliseconds(100));
        logLine(QStringLiteral("SMTC disposed successfully"));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("Error disposing SMTC: ") + QString::fromUtf8(error.what()));
    }
}
