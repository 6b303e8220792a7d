/*
 * Keeps the rows equal to the notifier's station list and tells views about each change as
 * narrowly as it can. follow() fills the rows once; after that sync() asks the notifier what
 * changed last and passes the list to append() or replace().
 */
#include "stationlistmodel.h"

StationListModel::StationListModel(QObject *parent)
    : StationRowsModel(parent)
{
}

void StationListModel::follow(StationsNotifier *notifier)
{
    if (m_notifier)
        disconnect(m_notifier, nullptr, this, nullptr);
    m_notifier = notifier;
    connect(notifier, &StationsNotifier::stateChanged, this, &StationListModel::sync);
    // The signal reports later changes only, so the present list is taken over here.
    replace(notifier->state().stations);
}

void StationListModel::sync()
{
    const StationsChange change = m_notifier->lastChange();
    switch (change.kind) {
    case StationsChange::Unchanged:
        break;
    case StationsChange::Appended:
        append(m_notifier->state().stations, change.first);
        break;
    case StationsChange::Replaced:
        replace(m_notifier->state().stations);
        break;
    }
}

void StationListModel::append(const QList<RadioStation> &stations, qsizetype first)
{
    // Appending is right only if the model holds exactly the rows before `first`; otherwise the
    // whole list is taken. With 40 rows, `first` 40 and 60 stations, rows 40 to 59 are inserted.
    if (first != m_rows.size() || stations.size() < first) {
        replace(stations);
        return;
    }
    // With nothing new the range would end before it starts, which beginInsertRows() does not
    // allow.
    if (stations.size() == first)
        return;
    beginInsertRows({}, int(first), int(stations.size() - 1));
    m_rows = stations;
    endInsertRows();
}

void StationListModel::replace(const QList<RadioStation> &stations)
{
    // Emptying and filling are row changes too; only a list replaced by
    // another list is a reset.
    if (stations.isEmpty()) {
        if (m_rows.isEmpty())
            return;
        beginRemoveRows({}, 0, int(m_rows.size() - 1));
        m_rows.clear();
        endRemoveRows();
        return;
    }
    if (m_rows.isEmpty()) {
        beginInsertRows({}, 0, int(stations.size() - 1));
        m_rows = stations;
        endInsertRows();
        return;
    }
    beginResetModel();
    m_rows = stations;
    endResetModel();
}

RadioStation StationListModel::stationAt(int row) const
{
    // A row outside the list gives a default station instead of an invalid access.
    return row >= 0 && row < m_rows.size() ? m_rows.at(row) : RadioStation();
}
