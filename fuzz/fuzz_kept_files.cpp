// One file's bytes read as each of the app's kept files: own stations, the
// song history, the station cache and the stations' own volumes. Whatever it holds, a kept list loads
// within its bounds, and the own stations that load are written and read
// back the same.
#include "fuzzsupport.h"
#include "localstate/ownstations.h"
#include "localstate/songhistory.h"
#include "localstate/stationcache.h"
#include "localstate/stationvolumes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void put(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(bytes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    static QTemporaryDir dir;
    const QByteArray bytes = fuzzBytes(data, size);
    for (const QString &name : QDir(dir.path()).entryList(QDir::Files))
        QFile::remove(dir.filePath(name));

    put(dir.filePath("own.json"), bytes);
    OwnStations own(dir.filePath("own.json"));
    own.load();
    fuzzCheck(own.count() <= OwnStations::Limit, "own stations within their limit");
    for (const OwnStation &station : own.stations())
        fuzzCheck(RadioStation::isOwnId(station.id) && !station.name.isEmpty(), "every own station is one");
    if (own.count() > 0) {
        const OwnStation first = own.stations().first();
        fuzzCheck(own.update(first.id, first.name, first.url), "a loaded station can be saved");
        OwnStations again(dir.filePath("own.json"));
        again.load();
        fuzzCheck(again.stations() == own.stations(), "own stations read back as written");
        fuzzCheck(again.add(QStringLiteral("New"), QStringLiteral("http://127.0.0.1/new")).value_or(0) < 0
                || again.count() == OwnStations::Limit,
            "a new own station gets an id below zero");
    }

    put(dir.filePath("history.json"), bytes);
    SongHistory history(dir.filePath("history.json"));
    history.load();
    fuzzCheck(history.count() <= SongHistory::Limit, "the history within its limit");

    put(dir.filePath("stations.json"), bytes);
    StationCache cache(dir.filePath("stations.json"));
    cache.load();

    put(dir.filePath("station-volumes.json"), bytes);
    StationVolumes volumes(dir.filePath("station-volumes.json"));
    volumes.load();
    fuzzCheck(volumes.count() <= StationVolumes::Limit, "station volumes within their limit");
    return 0;
}
