#pragma once

#include "catalogue/radiostation.h"
#include "keptfile.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// The catalogue's records of the stations the user keeps (the favourites and
// the stations played; the oldest go first beyond MaxStations), kept locally so that they list and play while
// the catalogue server cannot be reached. Refreshed whenever the server
// answers for them; stations.json beside the preferences, replaced whole and
// atomically; a file that cannot be read is kept aside, never overwritten.
// It never sends anything anywhere.
class StationCache
{
public:
    static constexpr qint64 MaxFileBytes = 4 * 1024 * 1024;
    static constexpr int MaxStations = 1000;

    explicit StationCache(QString filePath);

    [[nodiscard]] static QString defaultFilePath();

    void load();
    [[nodiscard]] std::optional<RadioStation> find(qint64 id) const;
    // Keeps these records, fresh from the server, in place of older ones.
    void store(const QList<RadioStation> &stations);
    [[nodiscard]] int count() const { return int(m_stations.size()); }

private:
    bool save();

    KeptFile m_file;
    QHash<qint64, RadioStation> m_stations;
    QList<qint64> m_order; // first stored first, so a full cache drops its oldest
};
