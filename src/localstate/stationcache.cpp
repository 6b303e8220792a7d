/*
 * Holds station records in a hash for lookup and their ids in m_order by age, and mirrors both to
 * a JSON file. load() fills them from disk, find() answers from memory alone, and store() merges
 * newer records, drops the oldest and saves. The two containers must hold the same ids, since
 * dropping and saving both go by m_order.
 */
#include "stationcache.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <exception>

StationCache::StationCache(QString filePath)
    : m_file(std::move(filePath), QStringLiteral("[StationCache] "), QStringLiteral("no stations kept offline"))
{
}

QString StationCache::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/stations.json");
}

void StationCache::load()
{
    const std::optional<QJsonArray> list = m_file.readList(QStringLiteral("stations"), MaxFileBytes,
                                                           QStringLiteral("a station list"));
    if (!list)
        return;
    for (const QJsonValue &value : *list) {
        if (m_order.size() == MaxStations)
            break;
        try {
            // The same reading as the server's answers: a record it would
            // refuse is skipped, not the whole file.
            const RadioStation station = RadioStation::fromJson(value.toObject());
            // The first of two records with one id wins, which keeps m_order free of repeats.
            if (!RadioStation::isCatalogueId(station.id()) || m_stations.contains(station.id()))
                continue;
            m_stations.insert(station.id(), station);
            m_order.append(station.id());
        } catch (const std::exception &) {
            continue;
        }
    }
}

std::optional<RadioStation> StationCache::find(qint64 id) const
{
    const auto found = m_stations.constFind(id);
    return found == m_stations.constEnd() ? std::nullopt : std::optional<RadioStation>(*found);
}

void StationCache::store(const QList<RadioStation> &stations)
{
    bool changed = false;
    for (const RadioStation &station : stations) {
        const auto found = m_stations.constFind(station.id());
        // If every given record matches the one held, nothing is written to disk.
        if (found != m_stations.constEnd() && found->toJson() == station.toJson())
            continue;
        // A refreshed record keeps its place: after A, B and a changed A, A is still the first to
        // be dropped.
        if (found == m_stations.constEnd())
            m_order.append(station.id());
        m_stations.insert(station.id(), station);
        changed = true;
    }
    while (m_order.size() > MaxStations)
        m_stations.remove(m_order.takeFirst());
    if (changed)
        save();
}

bool StationCache::save()
{
    QJsonArray list;
    // toJson() gives text; parsing it back nests the record as an object, the form load() passes
    // to fromJson().
    for (const qint64 id : m_order)
        list.append(QJsonDocument::fromJson(m_stations.value(id).toJson()).object());
    return m_file.writeList(QStringLiteral("stations"), list);
}
