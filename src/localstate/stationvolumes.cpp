/*
 * Remembers one volume per station id, in a hash for lookup and with m_order holding the ids by
 * age, and mirrors both to a JSON file. load() and set() admit a level only through isKeptLevel(),
 * so find() returns values above 0 and up to 1. Each change must touch both containers, because
 * save() and the trimming in set() walk m_order.
 */
#include "stationvolumes.h"

#include "catalogue/jsonfields.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>

#include <cmath>

namespace {

const QString ListKey = QStringLiteral("volumes");

// A station's id: a JSON integer other than 0 (catalogue ids above, own
// ones below).
std::optional<qint64> storedId(const QJsonObject &entry)
{
    try {
        const std::optional<qint64> id = JsonFields::optionalInteger(entry, QStringLiteral("id"));
        // value_or(0) lets an absent id and a stored 0 fail the same test.
        return id.value_or(0) != 0 ? id : std::nullopt;
    } catch (const JsonParseError &) {
        return std::nullopt;
    }
}

} // namespace

StationVolumes::StationVolumes(QString filePath, SaveProblems *problems)
    : m_file(std::move(filePath), QStringLiteral("[StationVolumes] "),
          QStringLiteral("every station plays at the volume last set"), QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "the stations' volumes")), problems)
{
}

QString StationVolumes::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/station-volumes.json");
}

bool StationVolumes::isKeptLevel(double volume)
{
    // 0.0, 1.2, NaN and infinity are refused; 0.01 and 1.0 are kept.
    return std::isfinite(volume) && volume > 0.0 && volume <= 1.0;
}

void StationVolumes::load()
{
    const std::optional<QJsonArray> list
        = m_file.readList(ListKey, MaxFileBytes, QStringLiteral("a list of station volumes"));
    if (!list)
        return;
    int bad = 0;
    for (const QJsonValue &value : *list) {
        const QJsonObject entry = value.toObject();
        const std::optional<qint64> id = storedId(entry);
        const QJsonValue volume = entry.value(QStringLiteral("volume"));
        // A repeated id or an entry past Limit counts as bad too, so the first of two levels wins
        // and the file is marked even when each entry is well formed by itself.
        if (!id || !volume.isDouble() || !isKeptLevel(volume.toDouble()) || m_volumes.contains(*id)
            || m_order.size() == Limit) {
            ++bad;
            continue;
        }
        m_volumes.insert(*id, volume.toDouble());
        m_order.append(*id);
    }
    if (bad > 0)
        m_file.markUnreadable(QStringLiteral("%1 entries are not a station's volume").arg(bad));
}

std::optional<double> StationVolumes::find(qint64 stationId) const
{
    const auto found = m_volumes.constFind(stationId);
    return found == m_volumes.constEnd() ? std::nullopt : std::optional<double>(*found);
}

bool StationVolumes::set(qint64 stationId, double volume)
{
    if (stationId == 0 || !isKeptLevel(volume))
        return false;
    const auto found = m_volumes.constFind(stationId);
    // Setting the same level again succeeds without a write, and the station keeps its place in
    // m_order.
    if (found != m_volumes.constEnd() && *found == volume)
        return true;
    // The station set now is the last to go when the list is full.
    m_order.removeOne(stationId);
    m_order.append(stationId);
    m_volumes.insert(stationId, volume);
    // With 500 stations kept, a 501st drops the id at the front together with its level.
    while (m_order.size() > Limit)
        m_volumes.remove(m_order.takeFirst());
    return save();
}

bool StationVolumes::save()
{
    QJsonArray list;
    // Ids are written oldest first, so load() rebuilds the same order by appending.
    for (const qint64 id : std::as_const(m_order))
        list.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("volume"), m_volumes.value(id)}});
    return m_file.writeList(ListKey, list);
}
