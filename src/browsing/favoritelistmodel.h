#pragma once

#include "localstate/favoritesnotifier.h"
#include "stationrowsmodel.h"

#include <QPointer>

#include <optional>
#include <utility>

// The favourite stations as the favourites list sees them. A new order moves
// rows, a removed favourite removes its row and a new one inserts a row, so
// the list keeps its place, its focus and its running animations.
class FavoriteListModel : public StationRowsModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    explicit FavoriteListModel(QObject *parent = nullptr);

    // Follows the stations of the favourites' notifier from now on: the
    // notifier itself, or its mirror in the window's process.
    void follow(QObject *notifier);

    // Brings the rows to `stations` by removing, moving and inserting rows.
    void update(const QList<RadioStation> &stations);

    [[nodiscard]] int count() const { return int(m_rows.size()); }
    // The station id of a row; -1 for no such row.
    Q_INVOKABLE qint64 idAt(int row) const { return row >= 0 && row < m_rows.size() ? m_rows.at(row).id() : -1; }

    // Moves the favourite shown at row `from` to the place of the one shown
    // at row `to`; the list follows once the favourites were reloaded.
    Q_INVOKABLE void moveRow(int from, int to);
    // The favourites' reorder for that move, as the reorder takes it: the
    // moved id's index and the index it goes to, counted before it is taken
    // out. The rows are the favourites that loaded, in order; a favourite
    // that did not load has no row, so rows and ids may not line up.
    // Nothing when the move changes nothing or names no row.
    [[nodiscard]] static std::optional<std::pair<int, int>> reorderFor(
        const QList<qint64> &ids, const QList<qint64> &rowIds, int from, int to);

Q_SIGNALS:
    void countChanged();

private Q_SLOTS:
    void followNotifier();

private:
    void refresh(int row, const RadioStation &station);

    QPointer<QObject> m_notifier;
};
