/*
 * Serves the stored stations as a flat list: a view asks for the row count, then for one value per
 * row and role, with the role names linking QML to the role numbers.
 */
#include "stationrowsmodel.h"

int StationRowsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant StationRowsModel::data(const QModelIndex &index, int role) const
{
    // An invalid index or a row past the end gives an empty value, which keeps at() below in
    // range.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RadioStation &station = m_rows.at(index.row());
    switch (role) {
    case StationRole:
        return QVariant::fromValue(station);
    case StationIdRole:
        return station.id();
    case NameRole:
    case Qt::DisplayRole:
        return station.name();
    default:
        return {};
    }
}

QHash<int, QByteArray> StationRowsModel::roleNames() const
{
    return {{StationRole, "station"}, {StationIdRole, "stationId"}, {NameRole, "name"}};
}
