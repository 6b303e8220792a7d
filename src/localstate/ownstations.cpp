#include "ownstations.h"
#include "localstatelog.h"

#include "catalogue/jsonfields.h"
#include "core/streamaddress.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStandardPaths>

#include <algorithm>
#include <limits>

namespace {

const LogTag logLine(lcLocalState, "OwnStations");

} // namespace

RadioStation OwnStation::toStation() const
{
    RadioStation station;
    station.stationId = id;
    station.stationName = name;
    station.url = url;
    station.lastcheckok = true;
    return station;
}

OwnStations::OwnStations(QString filePath, SaveProblems *problems, QObject *parent)
    : QAbstractListModel(parent)
    , m_file(std::move(filePath), QStringLiteral("[OwnStations] "), QStringLiteral("starting with no stations of your own"),
          QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "your stations")), problems)
{
}

QString OwnStations::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/own-stations.json");
}

namespace {

// Characters that change how the text around them is shown without showing
// themselves: direction overrides, embeddings and isolates that can turn a
// name around ("3pm.mp3" shown as "3pm.exe"), and zero-width spaces and
// joiners that hide inside one. The joiners that scripts and emoji need
// (U+200C, U+200D) stay.
bool invisible(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x202A && u <= 0x202E) || (u >= 0x2066 && u <= 0x2069) || u == 0x200E || u == 0x200F
        || u == 0x061C || u == 0x200B || (u >= 0x2060 && u <= 0x2064) || u == 0xFEFF || u == 0x180E;
}

// An id as kept: a whole number a 64-bit id holds; nothing for anything
// else (a fraction, -1e300, text).
std::optional<qint64> storedId(const QJsonObject &entry)
{
    try {
        return JsonFields::optionalInteger(entry, QStringLiteral("id"));
    } catch (const JsonParseError &) {
        return std::nullopt;
    }
}

} // namespace

QString OwnStations::cleanName(const QString &name)
{
    QString line;
    line.reserve(name.size());
    for (const QChar c : name) {
        if (invisible(c))
            continue;
        line.append(c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator
                        ? QChar(QLatin1Char(' '))
                        : c);
    }
    line = line.simplified().left(NameLimit);
    if (!line.isEmpty() && line.back().isHighSurrogate())
        line.chop(1);
    // The cut may leave a space at the end: a name as kept is kept as it is
    // when it is cleaned again.
    return line.trimmed();
}

void OwnStations::load()
{
    const std::optional<QJsonArray> list = m_file.readList(QStringLiteral("stations"), MaxFileBytes,
                                                           QStringLiteral("a list of stations"));
    if (!list)
        return;
    QList<OwnStation> stations;
    int bad = 0;
    for (const QJsonValue &value : *list) {
        const QJsonObject entry = value.toObject();
        OwnStation station;
        station.id = storedId(entry).value_or(0);
        station.name = cleanName(entry.value(QStringLiteral("name")).toString());
        station.url = entry.value(QStringLiteral("url")).toString();
        if (!RadioStation::isOwnId(station.id) || station.name.isEmpty() || StreamAddress::problem(station.url)
            || std::any_of(stations.cbegin(), stations.cend(), [&](const OwnStation &s) { return s.id == station.id; })
            || stations.size() == Limit) {
            ++bad;
            continue;
        }
        stations.append(station);
    }
    // The good entries are used; the file as it was is kept aside before the
    // next write, so whatever the bad ones held can still be recovered.
    if (bad > 0)
        m_file.markUnreadable(QStringLiteral("%1 entries are not stations").arg(bad));
    beginResetModel();
    m_stations = stations;
    endResetModel();
    Q_EMIT countChanged();
    logLine(QStringLiteral("Loaded %1 stations").arg(m_stations.size()));
}

std::optional<qint64> OwnStations::add(const QString &name, const QString &url)
{
    if (m_stations.size() >= Limit)
        return std::nullopt;
    qint64 lowest = 0;
    for (const OwnStation &station : std::as_const(m_stations))
        lowest = std::min(lowest, station.id);
    // Below every id in use, so that none is given twice; a list that already
    // reaches the lowest id (only a hand-made file can) takes the first free one.
    qint64 id = 0;
    if (lowest > std::numeric_limits<qint64>::min()) {
        id = lowest - 1;
    } else {
        id = -1;
        while (rowOf(id) >= 0)
            --id;
    }
    const OwnStation station{.id = id, .name = cleanName(name), .url = url.trimmed()};
    QList<OwnStation> next = m_stations;
    next.append(station);
    if (!save(next))
        return std::nullopt;
    beginInsertRows({}, int(m_stations.size()), int(m_stations.size()));
    m_stations = next;
    endInsertRows();
    Q_EMIT countChanged();
    logLine(QStringLiteral("Added station %1").arg(id));
    return id;
}

bool OwnStations::update(qint64 id, const QString &name, const QString &url)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    QList<OwnStation> next = m_stations;
    next[row].name = cleanName(name);
    next[row].url = url.trimmed();
    if (!save(next))
        return false;
    m_stations = next;
    Q_EMIT dataChanged(index(row), index(row));
    logLine(QStringLiteral("Changed station %1").arg(id));
    return true;
}

bool OwnStations::remove(qint64 id)
{
    const int row = rowOf(id);
    if (row < 0)
        return false;
    QList<OwnStation> next = m_stations;
    next.removeAt(row);
    if (!save(next))
        return false;
    beginRemoveRows({}, row, row);
    m_stations = next;
    endRemoveRows();
    Q_EMIT countChanged();
    logLine(QStringLiteral("Removed station %1").arg(id));
    return true;
}

std::optional<OwnStation> OwnStations::find(qint64 id) const
{
    const int row = rowOf(id);
    return row < 0 ? std::nullopt : std::optional<OwnStation>(m_stations.at(row));
}

bool OwnStations::containsUrl(const QString &url) const
{
    const QString wanted = StreamAddress::canonical(url);
    return std::any_of(m_stations.cbegin(), m_stations.cend(),
        [&](const OwnStation &s) { return StreamAddress::canonical(s.url) == wanted; });
}

int OwnStations::rowOf(qint64 id) const
{
    for (int row = 0; row < m_stations.size(); ++row) {
        if (m_stations.at(row).id == id)
            return row;
    }
    return -1;
}

bool OwnStations::save(const QList<OwnStation> &stations)
{
    QJsonArray list;
    for (const OwnStation &station : stations)
        list.append(QJsonObject{{QStringLiteral("id"), station.id}, {QStringLiteral("name"), station.name},
            {QStringLiteral("url"), station.url}});
    return m_file.writeList(QStringLiteral("stations"), list);
}

int OwnStations::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_stations.size());
}

QVariant OwnStations::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const OwnStation &station = m_stations.at(index.row());
    switch (role) {
    case IdRole: return station.id;
    case Qt::DisplayRole:
    case NameRole: return station.name;
    case UrlRole: return station.url;
    case HostRole: return StreamAddress::host(station.url);
    case StationRole: return QVariant::fromValue(station.toStation());
    default: return {};
    }
}

QHash<int, QByteArray> OwnStations::roleNames() const
{
    return {{IdRole, "stationId"}, {NameRole, "name"}, {UrlRole, "url"}, {HostRole, "host"}, {StationRole, "station"}};
}
