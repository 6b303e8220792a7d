#pragma once

#include "catalogue/radiostation.h"

#include <QAbstractListModel>

// Station records as list rows: the record, its id and its name. The models
// that fill the rows decide how the rows change.
class StationRowsModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        StationRole = Qt::UserRole + 1,
        StationIdRole,
        NameRole,
    };
    Q_ENUM(Role)

    using QAbstractListModel::QAbstractListModel;

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

protected:
    QList<RadioStation> m_rows;
};
