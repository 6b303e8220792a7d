/*
 * Keeps a short list of played stations, latest first, and shows it to views as a flat list model.
 * load() fills it from the file, record() moves or inserts a station at the front, and both
 * record() and clear() write the whole list back through save(). Every change to m_stations sits
 * between the matching begin and end calls of the model, which attached views rely on to keep
 * their rows right.
 */
#include "recentstations.h"
#include "localstatelog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include <exception>

namespace {

const LogTag logLine(lcLocalState, "RecentStations");

} // namespace

RecentStations::RecentStations(QString filePath, SaveProblems *problems, QObject *parent)
    : QAbstractListModel(parent)
    , m_file(std::move(filePath), QStringLiteral("[RecentStations] "), QStringLiteral("no recent stations"),
          QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "the recently played stations")), problems)
{
}

QString RecentStations::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/recent-stations.json");
}

void RecentStations::load()
{
    const std::optional<QJsonArray> list = m_file.readList(QStringLiteral("stations"), MaxFileBytes,
                                                           QStringLiteral("a station list"));
    if (!list)
        return;
    QList<RadioStation> stations;
    int bad = 0;
    for (const QJsonValue &value : *list) {
        try {
            // The same reading as the server's answers: a record it would
            // refuse is skipped, not the whole file, and the file as it was is
            // kept aside before the next write.
            const RadioStation station = RadioStation::fromJson(value.toObject());
            // A record without an id or name, or equal to one already taken, counts as bad. The
            // first of two equal entries stays, which is the one played later.
            if (station.id() == 0 || station.name().isEmpty() || stations.contains(station)) {
                ++bad;
                continue;
            }
            stations.append(station);
        } catch (const std::exception &) {
            ++bad;
            continue;
        }
        if (stations.size() == Limit)
            break;
    }
    // Has to come before any save(), so that the file is known to hold entries the list leaves
    // out.
    if (bad > 0)
        m_file.markUnreadable(QStringLiteral("%1 entries are not stations").arg(bad));
    beginResetModel();
    m_stations = stations;
    endResetModel();
    Q_EMIT countChanged();
}

bool RecentStations::record(const RadioStation &station)
{
    if (station.id() == 0)
        return false;
    // Equal stations can still carry different records, so a match in front is compared by its
    // JSON too, and a match further down has its record replaced.
    const qsizetype at = m_stations.indexOf(station);
    if (at == 0) {
        if (m_stations.first().toJson() == station.toJson())
            return false;
        m_stations[0] = station;
        Q_EMIT dataChanged(index(0), index(0));
    } else if (at > 0) {
        // Row 0 as the target means "before the first row". Qt refuses a move onto a row's own
        // place, which is why a station already in front is handled above.
        beginMoveRows({}, int(at), int(at), {}, 0);
        m_stations.move(at, 0);
        m_stations[0] = station;
        endMoveRows();
        Q_EMIT dataChanged(index(0), index(0));
    } else {
        beginInsertRows({}, 0, 0);
        m_stations.prepend(station);
        endInsertRows();
        // With twelve stations kept, the insert makes thirteen and row 12, the oldest, is removed.
        // The insert is finished first because the model announces one change at a time.
        if (m_stations.size() > Limit) {
            beginRemoveRows({}, Limit, int(m_stations.size()) - 1);
            m_stations.resize(Limit);
            endRemoveRows();
        }
        Q_EMIT countChanged();
    }
    // The result is not passed on: true from record() says that the list changed, not that it was
    // saved.
    save();
    return true;
}

void RecentStations::clear()
{
    // An empty list is still written when the file was unreadable, so clearing also replaces that
    // file.
    if (m_stations.isEmpty() && !m_file.unreadablePresent())
        return;
    beginResetModel();
    m_stations.clear();
    endResetModel();
    Q_EMIT countChanged();
    save();
    logLine(QStringLiteral("Recent stations cleared"));
}

QVariant RecentStations::stationAt(int row) const
{
    return row >= 0 && row < m_stations.size() ? QVariant::fromValue(m_stations.at(row)) : QVariant();
}

int RecentStations::rowCount(const QModelIndex &parent) const
{
    // A valid parent is a row of this flat list, and rows have no children.
    return parent.isValid() ? 0 : int(m_stations.size());
}

QVariant RecentStations::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_stations.size())
        return {};
    const RadioStation &station = m_stations.at(index.row());
    switch (role) {
    case StationRole: return QVariant::fromValue(station);
    case NameRole: return station.name();
    default: return {};
    }
}

QHash<int, QByteArray> RecentStations::roleNames() const
{
    return {{StationRole, "station"}, {NameRole, "name"}};
}

bool RecentStations::save()
{
    QJsonArray list;
    // toJson() gives bytes; parsing them back nests each record as an object, the form load()
    // expects, and not as a quoted string.
    for (const RadioStation &station : m_stations)
        list.append(QJsonDocument::fromJson(station.toJson()).object());
    return m_file.writeList(QStringLiteral("stations"), list);
}
