#pragma once

#include "catalogue/apiservice.h"
#include "catalogue/radiometadata.h"

#include <QObject>
#include <QTimer>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

// Keeps the now-playing record of the station being played up to date: asks
// the server at once and then every 15 seconds, and announces each record.
// When the server has no title for the station (no record, an error, or a
// record without one), the title the stream carries itself is shown instead;
// the server's record wins whenever it has a title.
class MetadataService : public QObject
{
    Q_OBJECT

public:
    static constexpr std::chrono::milliseconds DefaultPollInterval{15'000};

    explicit MetadataService(ApiService *api, std::chrono::milliseconds pollInterval = DefaultPollInterval,
                             QObject *parent = nullptr);

    void startPolling(qint64 stationId);
    void stopPolling();
    void clearMetadata(bool broadcast = true);
    void dispose();
    // The stream's own title for `stationId`, raw as the player reports it;
    // ignored unless that station is the one polled.
    void setStreamTitle(qint64 stationId, const QString &raw);

    [[nodiscard]] bool isPolling() const { return m_polling; }
    [[nodiscard]] std::optional<qint64> polledStationId() const { return m_stationId; }
    [[nodiscard]] std::optional<RadioMetadata> currentMetadata() const { return m_current; }
    // Whether the record shown is the server's, with a title (not the
    // stream's own title).
    [[nodiscard]] bool showsServerTitle() const
    {
        return m_current && m_server && m_server->hasTitleText() && *m_current == *m_server;
    }

Q_SIGNALS:
    // A new record, or nothing when the record was cleared.
    void metadataChanged(std::optional<RadioMetadata> metadata);

private:
    QCoro::Task<> fetchMetadata();
    // The record to show now: the server's with a title, else the stream's.
    [[nodiscard]] std::optional<RadioMetadata> shown() const;

    ApiService *m_api;
    std::chrono::milliseconds m_pollInterval;
    QTimer *m_timer = nullptr;
    std::optional<qint64> m_stationId;
    std::optional<RadioMetadata> m_current; // as last announced
    std::optional<RadioMetadata> m_server; // the server's last record
    std::optional<RadioMetadata> m_stream; // from the stream's own title
    bool m_polling = false;
    bool m_disposed = false;
};
