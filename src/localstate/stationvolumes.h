#pragma once

#include "keptfile.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

class SaveProblems;

// The volume the listener last chose on each station, so that a station
// plays again at its own level. Kept in station-volumes.json beside the
// preferences ({"volumes": [{"id": 12, "volume": 0.45}, …]}), replaced whole
// and atomically; the station set longest ago goes first beyond Limit. A
// file that cannot be read is kept aside, never overwritten; entries that
// are not a station's volume are skipped and the file kept aside before the
// next write, the good ones still used.
class StationVolumes
{
public:
    static constexpr int Limit = 500;
    // 500 entries take some 20 KB; anything this large is not ours.
    static constexpr qint64 MaxFileBytes = 256 * 1024;

    // A failed write is told to `problems`, when given.
    explicit StationVolumes(QString filePath, SaveProblems *problems = nullptr);

    // station-volumes.json in the per-user application-data folder.
    [[nodiscard]] static QString defaultFilePath();
    // A level a station can keep: above silence (muting is not a station's
    // level), at most full.
    [[nodiscard]] static bool isKeptLevel(double volume);

    void load();
    // The station's own level; nothing when the listener never set one.
    [[nodiscard]] std::optional<double> find(qint64 stationId) const;
    // Keeps `volume` for the station and saves when it changed; a level that
    // cannot be kept is refused. False when refused or not saved.
    bool set(qint64 stationId, double volume);
    [[nodiscard]] int count() const { return int(m_order.size()); }

private:
    bool save();

    KeptFile m_file;
    QHash<qint64, double> m_volumes;
    QList<qint64> m_order; // set longest ago first
};
