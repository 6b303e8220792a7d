#include "metadataservice.h"

#include "core/logtext.h"
#include "playbacklog.h"

#include <QPointer>

namespace {

void log(const QString &line)
{
    qCInfo(lcPlayback).noquote() << QStringLiteral("[MetadataService] ") + line;
}

} // namespace

MetadataService::MetadataService(ApiService *api, std::chrono::milliseconds pollInterval, QObject *parent)
    : QObject(parent)
    , m_api(api)
    , m_pollInterval(pollInterval)
{
}

void MetadataService::startPolling(qint64 stationId)
{
    log(QStringLiteral("startPolling called for station: %1").arg(stationId));
    if (m_polling && m_stationId == stationId) {
        log(QStringLiteral("Already polling this station, skipping"));
        return;
    }
    stopPolling();
    m_stationId = stationId;
    m_polling = true;
    log(QStringLiteral("Starting metadata polling every %1s").arg(m_pollInterval.count() / 1000.0));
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
}

void MetadataService::clearMetadata(bool broadcast)
{
    m_current.reset();
    if (broadcast && !m_disposed)
        Q_EMIT metadataChanged(std::nullopt);
}

void MetadataService::dispose()
{
    stopPolling();
    m_disposed = true;
}

QCoro::Task<> MetadataService::fetchMetadata()
{
    if (!m_stationId)
        co_return;
    const qint64 stationId = *m_stationId;
    QPointer<MetadataService> self(this);
    log(QStringLiteral("Fetching metadata for station %1").arg(stationId));
    const ApiResponse<RadioMetadata> response = co_await m_api->getNowPlaying(stationId);
    // An answer for a station no longer polled (the listener moved on or
    // stopped) would show the wrong station's track: it is dropped.
    if (!self || m_disposed || m_stationId != stationId)
        co_return;
    if (response.ok()) {
        m_current = response.data;
        log(QStringLiteral("Got metadata: ") + LogText::brief(m_current->nowPlayingText()));
        Q_EMIT metadataChanged(m_current);
    } else {
        log(QStringLiteral("No metadata: ") + response.error.value_or(QStringLiteral("null")));
    }
}
