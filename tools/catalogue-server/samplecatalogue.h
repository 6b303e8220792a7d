#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QHostAddress>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// One invented station of the development catalogue.
struct SampleStation
{
    qint64 id = 0;
    std::optional<QString> name;
    // Hls, Aac and Opus: the formats beside MP3 that stations send.
    enum class Stream { Direct, Resolved, Pls, M3u, Offline, Hls, Aac, Opus } stream = Stream::Resolved;
    int audioBitrate = 128; // what the stream really carries
    std::optional<qint64> bitrate; // what the catalogue says
    std::optional<QString> country;
    std::optional<QString> countrycode;
    std::optional<QString> language;
    std::optional<QString> tags;
    std::optional<QString> description;
    bool hasIcon = true;
    bool lastcheckok = true;
    qint64 votes = 0;
    qint64 clickcount = 0;
    int nowPlayingKind = 0; // 0 url artwork, 1 path artwork, 2 data: artwork, 3 no artwork, 4 icy name only, 5 nothing

    [[nodiscard]] QString displayName() const { return name.value_or(QString()); }
    [[nodiscard]] QStringList tagList() const;
};

struct CatalogueQuery
{
    QString search;
    QString genre;
    QString country;
    QString sort;
    int page = 1;
    int limit = 50;
};

// The catalogue's data and rules: paging, search, filters, sort keys, votes
// once per client, play counts and now-playing records that change every
// minute. Deterministic, so tests can rely on it.
class SampleCatalogue
{
public:
    // The catalogue the server has always served: 300 stations.
    static constexpr int DefaultCount = 300;
    explicit SampleCatalogue(int count = DefaultCount);

    [[nodiscard]] const QList<SampleStation> &stations() const { return m_stations; }
    [[nodiscard]] const SampleStation *find(qint64 id) const;

    [[nodiscard]] QList<const SampleStation *> query(const CatalogueQuery &query, int *total = nullptr) const;
    [[nodiscard]] QJsonObject toJson(const SampleStation &station, const QString &baseUrl) const;

    // [{country, count}] by name; [{name, station_count}] by count.
    [[nodiscard]] QList<QPair<QString, int>> countries() const;
    [[nodiscard]] QList<QPair<QString, int>> genres() const;

    // The new vote count, or nothing when this client has voted already.
    std::optional<qint64> vote(qint64 id, const QHostAddress &client);
    void click(qint64 id);

    // The record for this station at this moment; nothing when it has none.
    // The title an MP3 stream carries itself ("Artist - Title"): the record's
    // track for stations with one; for those without (kinds 4 and 5) a new
    // track every `period` seconds, so that the stream is the only source.
    [[nodiscard]] static QString streamTitle(const SampleStation &station, const QDateTime &now, int period);
    [[nodiscard]] std::optional<QJsonObject> nowPlaying(const SampleStation &station, const QDateTime &now,
                                                        const QString &baseUrl) const;

    [[nodiscard]] static QByteArray artworkPng(int index);

private:
    QList<SampleStation> m_stations;
    QSet<QPair<QString, qint64>> m_votes;
};
