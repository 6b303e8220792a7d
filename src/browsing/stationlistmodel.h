#pragma once

#include "stationrowsmodel.h"
#include "stationsnotifier.h"

#include <QPointer>

// The station list as the list view sees it. A new page is inserted as new
// rows, so the view keeps its place and the cost does not grow with the list.
class StationListModel : public StationRowsModel
{
    Q_OBJECT

public:
    explicit StationListModel(QObject *parent = nullptr);

    // Follows the notifier's list from now on.
    void follow(StationsNotifier *notifier);

    // The list is `stations`; the rows from `first` on are new.
    void append(const QList<RadioStation> &stations, qsizetype first);
    void replace(const QList<RadioStation> &stations);

    Q_INVOKABLE RadioStation stationAt(int row) const;

private:
    void sync();

    QPointer<StationsNotifier> m_notifier;
};
