#pragma once

#include "catalogue/radiostation.h"
#include "keptfile.h"

#include <QAbstractListModel>
#include <QList>
#include <QString>
#include <QVariant>

// The stations played last, the latest first, each once; the last Limit are
// kept across runs with their records (recent-stations.json beside the
// preferences), so that they play again with one click, also while the
// catalogue cannot be reached. Each change replaces the whole file
// atomically; a file that cannot be read is kept aside, never overwritten.
// A list model for the history screen.
class RecentStations : public QAbstractListModel
{
    Q_OBJECT
    Q_PROPERTY(int count READ count NOTIFY countChanged)

public:
    static constexpr int Limit = 12;
    // Twelve records take a few kilobytes; anything this large is not ours.
    static constexpr qint64 MaxFileBytes = 512 * 1024;

    enum Role { StationRole = Qt::UserRole + 1, NameRole };
    Q_ENUM(Role)

    // A failed write is told to `problems`, when given.
    explicit RecentStations(QString filePath, SaveProblems *problems = nullptr, QObject *parent = nullptr);

    // recent-stations.json in the per-user application-data folder.
    [[nodiscard]] static QString defaultFilePath();

    // Reads the file; an unreadable one leaves the list empty.
    void load();
    // Puts the station first, its record refreshed; false when it was first
    // already with the same record (nothing written).
    bool record(const RadioStation &station);
    Q_INVOKABLE void clear();
    // The station of a row, or nothing.
    [[nodiscard]] QVariant stationAt(int row) const;

    [[nodiscard]] int count() const { return int(m_stations.size()); }
    [[nodiscard]] const QList<RadioStation> &stations() const { return m_stations; }

    [[nodiscard]] int rowCount(const QModelIndex &parent = {}) const override;
    [[nodiscard]] QVariant data(const QModelIndex &index, int role) const override;
    [[nodiscard]] QHash<int, QByteArray> roleNames() const override;

Q_SIGNALS:
    void countChanged();

private:
    bool save();

    KeptFile m_file;
    QList<RadioStation> m_stations;
};
