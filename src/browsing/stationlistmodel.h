#pragma once

#include "catalogue/radiostation.h"
#include "stationsnotifier.h"

#include <QAbstractListModel>
#include <QPointer>

// The station list as the list view sees it. A new page is inserted as new
// rows, so the view keeps its place and the cost does not grow with the list.
class StationListModel : public QAbstractListModel
{
    Q_OBJECT

public:
    enum Role {
        StationRole = Qt::UserRole + 1,
        StationIdRole,
        NameRole,
    };
    Q_ENUM(Role)

    explicit StationListModel(QObject *parent = nullptr);

    // Follows the notifier's list from now on.
    void follow(StationsNotifier *notifier);

    // The list is `stations`; the rows from `first` on are new.
    void append(const QList<RadioStation> &stations, qsizetype first);
    void replace(const QList<RadioStation> &stations);

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

    Q_INVOKABLE RadioStation stationAt(int row) const;

private:
    void sync();

    QPointer<StationsNotifier> m_notifier;
    QList<RadioStation> m_rows;
};
