#pragma once

#include "audioloop.h"
#include "httpserver.h"
#include "samplecatalogue.h"

#include <QDateTime>
#include <QList>
#include <QObject>

#include <functional>

// The development catalogue server: the whole catalogue protocol over the
// sample catalogue, station icons, artwork and live-paced audio streams.
class CatalogueServer : public QObject
{
    Q_OBJECT

public:
    // `mediaDir` holds the MP3 loops made at build time.
    explicit CatalogueServer(const QString &mediaDir, QObject *parent = nullptr);

    bool listen(quint16 port = 0) { return m_http.listen(port); }
    [[nodiscard]] quint16 port() const { return m_http.port(); }
    [[nodiscard]] QString baseUrl() const { return m_http.baseUrl(); }
    [[nodiscard]] SampleCatalogue &catalogue() { return m_catalogue; }
    [[nodiscard]] bool hasAudio() const;

    // Tests move the clock to see the now-playing record change.
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // How often the stream titles of stations without a record change.
    void setStreamTitlePeriod(int seconds) { m_titlePeriod = seconds; }
    // The title a listener of the station's stream hears now; empty for none.
    [[nodiscard]] QString streamTitleOf(qint64 id) const;
    // Audio bytes between two ICY metadata blocks.
    static constexpr int IcyMetaInterval = 8192;

private:
    void handle(const HttpRequest &request, HttpConnection *connection);
    void handleStation(const HttpRequest &request, HttpConnection *connection, const QStringList &parts);
    void handleListen(const QString &what, HttpConnection *connection);
    void handleStream(const HttpRequest &request, const QStringList &parts, HttpConnection *connection);
    void handleHls(const QStringList &parts, HttpConnection *connection);
    void streamTo(HttpConnection *connection, const SampleStation &station, bool icy);
    [[nodiscard]] const AudioLoop &loopFor(const SampleStation &station) const;

    HttpServer m_http;
    SampleCatalogue m_catalogue;
    QList<AudioLoop> m_loops128;
    AudioLoop m_loop64;
    AudioLoop m_loopAac;
    AudioLoop m_loopOpus;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTimeUtc(); };
    int m_titlePeriod = 20;
};
