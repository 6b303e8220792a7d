/*
 * Merges two sources of now-playing text, the server's answers and the title sent with the stream,
 * into one current record and signals it. startPolling sets the station id that both paths check
 * before they store anything. Server answers arrive through the fetchMetadata coroutine, stream
 * titles through setStreamTitle, and both let shown() choose between them. stopPolling forgets the
 * station but leaves the current record; clearMetadata drops the record but leaves polling
 * running.
 */
#include "metadataservice.h"

#include "catalogue/radiostation.h"
#include "core/logtext.h"
#include "playbacklog.h"

#include <QPointer>

namespace {

const LogTag logLine(lcPlayback, "MetadataService");

} // namespace

MetadataService::MetadataService(ApiService *api, std::chrono::milliseconds pollInterval, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_pollInterval(pollInterval)
{
}

void MetadataService::startPolling(qint64 stationId)
{
    logLine(QStringLiteral("startPolling called for station: %1").arg(stationId));
    // An own station never sets m_polling, so it needs its own test here; otherwise a repeated
    // call would reach stopPolling and lose the stream title already received.
    if ((m_polling || RadioStation::isOwnId(stationId)) && m_stationId == stationId) {
        logLine(QStringLiteral("Already polling this station, skipping"));
        return;
    }
    // Must come before the new id is stored, because it resets m_stationId.
    stopPolling();
    m_stationId = stationId;
    if (RadioStation::isOwnId(stationId)) {
        // A station of the listener's own is unknown to the catalogue: its
        // titles come from the stream alone.
        logLine(QStringLiteral("Station %1 is the listener's own: titles from the stream only").arg(stationId));
        return;
    }
    m_polling = true;
    logLine(QStringLiteral("Starting metadata polling every %1s").arg(m_pollInterval.count() / 1000.0));
    // The timer first fires after a full interval, so the first request is made here.
    fetchMetadata();
    m_timer = new QTimer(this);
    m_timer->setInterval(m_pollInterval);
    connect(m_timer, &QTimer::timeout, this, [this] { fetchMetadata(); });
    m_timer->start();
}

void MetadataService::stopPolling()
{
    if (m_timer) {
        m_timer->stop();
        m_timer->deleteLater();
        m_timer = nullptr;
    }
    m_polling = false;
    m_stationId.reset();
    m_stream.reset();
}

void MetadataService::clearMetadata(bool broadcast)
{
    m_current.reset();
    m_server.reset();
    m_stream.reset();
    if (broadcast && !m_disposed)
        Q_EMIT metadataChanged(std::nullopt);
}

void MetadataService::dispose()
{
    stopPolling();
    m_disposed = true;
}

std::optional<RadioMetadata> MetadataService::shown() const
{
    if (m_server && m_server->hasTitleText())
        return m_server;
    if (m_stream)
        return m_stream;
    return m_server;
}

void MetadataService::setStreamTitle(qint64 stationId, const QString &raw)
{
    // An empty m_stationId equals no id, so titles arriving after stopPolling are dropped too.
    if (m_disposed || m_stationId != stationId)
        return;
    m_stream = RadioMetadata::fromStreamTitle(raw, stationId);
    const std::optional<RadioMetadata> now = shown();
    // While a titled server record is shown, a new stream title is only stored, with no signal.
    if (now == m_current)
        return;
    m_current = now;
    if (m_stream && m_current == m_stream)
        logLine(QStringLiteral("Stream title: ") + LogText::brief(m_stream->nowPlayingText()));
    Q_EMIT metadataChanged(m_current);
}

QCoro::Task<> MetadataService::fetchMetadata()
{
    if (!m_stationId)
        co_return;
    // Copied because m_stationId can change while the request is awaited; the QPointer likewise
    // reveals whether this object was destroyed meanwhile.
    const qint64 stationId = *m_stationId;
    QPointer<MetadataService> self(this);
    logLine(QStringLiteral("Fetching metadata for station %1").arg(stationId));
    const ApiResponse<RadioMetadata> response = co_await m_api->getNowPlaying(stationId);
    // An answer for a station no longer polled (the listener moved on or
    // stopped) would show the wrong station's track: it is dropped.
    if (!self || m_disposed || m_stationId != stationId)
        co_return;
    if (response.ok()) {
        m_server = response.data;
        m_current = shown();
        logLine(QStringLiteral("Got metadata: ") + LogText::brief(m_server->nowPlayingText()));
        Q_EMIT metadataChanged(m_current);
    } else {
        logLine(QStringLiteral("No metadata: ") + response.error.value_or(QStringLiteral("null")));
        // Without an answer the stream's own title is the better one; with
        // no stream title the last record stays, as it always has.
        if (m_stream && m_current != m_stream) {
            // Otherwise shown() would keep preferring the old server title when the next stream
            // title arrives.
            m_server.reset();
            m_current = m_stream;
            Q_EMIT metadataChanged(m_current);
        }
    }
}
