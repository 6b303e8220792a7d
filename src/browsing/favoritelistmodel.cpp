#include "favoritelistmodel.h"

#include <QSet>

FavoriteListModel::FavoriteListModel(QObject *parent)
    : StationRowsModel(parent)
{
}

void FavoriteListModel::follow(QObject *notifier)
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    connect(notifier, SIGNAL(stateChanged()), this, SLOT(followNotifier()));
    followNotifier();
}

void FavoriteListModel::followNotifier()
{
    if (m_notifier)
        update(m_notifier->property("state").value<FavoritesState>().favoriteStations);
}

void FavoriteListModel::update(const QList<RadioStation> &stations)
{
    const int before = count();

    QSet<qint64> wanted;
    for (const RadioStation &station : stations)
        wanted.insert(station.id());

    // Rows that are no longer favourites go first, from the bottom up.
    for (int row = int(m_rows.size()) - 1; row >= 0; --row) {
        if (wanted.contains(m_rows.at(row).id()))
            continue;
        beginRemoveRows({}, row, row);
        m_rows.removeAt(row);
        endRemoveRows();
    }

    // Then each position in turn gets its station: moved up from further
    // down, or inserted when it is new. Ids are unique in the list.
    for (int target = 0; target < stations.size(); ++target) {
        const RadioStation &station = stations.at(target);
        int found = -1;
        for (int row = target; row < m_rows.size(); ++row) {
            if (m_rows.at(row).id() == station.id()) {
                found = row;
                break;
            }
        }
        if (found == target) {
            refresh(target, station);
            continue;
        }
        if (found < 0) {
            beginInsertRows({}, target, target);
            m_rows.insert(target, station);
            endInsertRows();
            continue;
        }
        beginMoveRows({}, found, found, {}, target);
        m_rows.move(found, target);
        endMoveRows();
        refresh(target, station);
    }

    if (count() != before)
        Q_EMIT countChanged();
}

void FavoriteListModel::refresh(int row, const RadioStation &station)
{
    // A reload brings every record anew; only one that differs is announced.
    if (m_rows.at(row).toString() == station.toString())
        return;
    m_rows[row] = station;
    const QModelIndex changed = index(row);
    Q_EMIT dataChanged(changed, changed);
}

std::optional<std::pair<int, int>> FavoriteListModel::reorderFor(
    const QList<qint64> &ids, const QList<qint64> &rowIds, int from, int to)
{
    if (from == to || from < 0 || to < 0 || from >= rowIds.size() || to >= rowIds.size())
        return std::nullopt;
    const int oldIndex = int(ids.indexOf(rowIds.at(from)));
    const int target = int(ids.indexOf(rowIds.at(to)));
    if (oldIndex < 0 || target < 0)
        return std::nullopt;
    // Below its old place it lands after the target, which moves up when the
    // moved one is taken out; above, it takes the target's place.
    return std::pair{oldIndex, target > oldIndex ? target + 1 : target};
}

void FavoriteListModel::moveRow(int from, int to)
{
    if (!m_notifier)
        return;
    QList<qint64> rowIds;
    rowIds.reserve(m_rows.size());
    for (const RadioStation &station : std::as_const(m_rows))
        rowIds.append(station.id());
    const QList<qint64> ids = m_notifier->property("state").value<FavoritesState>().favoriteIds;
    if (const auto reorder = reorderFor(ids, rowIds, from, to)) {
        QMetaObject::invokeMethod(
            m_notifier, "requestReorderFavorites", Q_ARG(int, reorder->first), Q_ARG(int, reorder->second));
    }
}
