#pragma once

#include "localstate/favoritesnotifier.h"
#include "stationrowsmodel.h"

#include <QPointer>

// The favourite stations as the favourites list sees them. A new order moves
// rows, a removed favourite removes its row and a new one inserts a row, so
// the list keeps its place, its focus and its running animations.
class FavoriteListModel : public StationRowsModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit FavoriteListModel(QObject *parent = nullptr);

    // Follows the notifier's stations from now on.
    void follow(FavoritesNotifier *notifier);

    // Brings the rows to `stations` by removing, moving and inserting rows.
    void update(const QList<RadioStation> &stations);

    [[nodiscard]] int count() const { return int(m_rows.size()); }
    // The station id of a row; -1 for no such row.
    Q_INVOKABLE qint64 idAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).id() : -1; }

Q_SIGNALS:
    void countChanged();

private:
    void refresh(int row, const RadioStation &station);

    QPointer<FavoritesNotifier> m_notifier;
};
