// What the listener gave the app survives the disk: on a real small file
// system that fills up or turns read-only, every kept file stays whole, the
// listener is told in words, and nothing is reported as saved that was not.
// Mounting needs root (as CI runs); elsewhere those tests skip and say why.
// And what it keeps is the listener's alone, whatever their umask.
#include "browsing/ownstationscontroller.h"
#include "core/atomicfile.h"
#include "core/saveproblems.h"
#include "fakeplayer.h"
#include "localstate/favoritesservice.h"
#include "localstate/ownstations.h"
#include "localstate/preferencesstore.h"
#include "localstate/settingsservice.h"
#include "localstate/recentstations.h"
#include "localstate/songhistory.h"
#include "localstate/stationcache.h"
#include "localstate/stationvolumes.h"
#include "logcapture.h"
#include "smalldisk.h"
#include "ui/stationimageprovider.h"

#include <QDir>
#include <QDirIterator>
#include <QNetworkCacheMetaData>
#include <QNetworkDiskCache>
#include <QProcess>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <sys/stat.h>

namespace {

// A missing or unreadable file gives the same empty result as an empty one, so the tests check
// that the first contents are not empty before they compare.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Name and address follow from the id, so different ids always give different records to keep.
RadioStation station(qint64 id)
{
    RadioStation s;
    s.stationId = id;
    s.stationName = QStringLiteral("Station %1").arg(id);
    s.url = QStringLiteral("http://127.0.0.1/%1").arg(id);
    return s;
}

// Every folder and file under `root` (itself included) that others could
// reach: a folder not 0700, a file not 0600, with its mode.
QStringList notPrivate(const QString &root)
{
    QStringList open;
    auto check = [&open](const QString &path) {
        struct stat info = {};
        if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
            return open.append(path + QStringLiteral(": gone"));
        const mode_t mode = info.st_mode & 07777;
        if (mode != (S_ISDIR(info.st_mode) ? 0700 : 0600))
            open.append(path + QStringLiteral(": ") + QString::number(mode, 8));
    };
    check(root);
    QDirIterator below(root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
    while (below.hasNext())
        check(below.next());
    return open;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

// The most open umask for a test's life: every mode seen is the app's own doing.
class OpenUmask
{
public:
    OpenUmask()
        : m_before(::umask(0))
    {
    }
    ~OpenUmask() { ::umask(m_before); }
    OpenUmask(const OpenUmask &) = delete;
    OpenUmask &operator=(const OpenUmask &) = delete;

private:
    mode_t m_before;
};

// One kept file and a change to it, as the app makes them.
struct KeptCase
{
    QString file;
    // Writes the file's first contents (with room on the disk).
    std::function<void()> first;
    // The change made on the full or read-only disk; true when it says it
    // was kept (for the calls that say so).
    std::function<bool()> change;
    // What the listener is told when the change cannot be kept.
    QString what;
};

} // namespace

class DataSafetyTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aFullDiskLeavesEveryKeptFileWhole_data();
    void aFullDiskLeavesEveryKeptFileWhole();
    void aReadOnlyFolderIsToldAndKeepsTheFile();
    void anExportOnAFullDiskSaysSoAndLeavesTheOldPlaylist();
    void whatAKilledWriteLeftIsRemovedAndNothingElse();
    void everyKeptFileIsTheListenersAlone_data();
    void everyKeptFileIsTheListenersAlone();
    void thePictureCacheIsTheListenersAlone();

private:
    KeptCase keptCase(const QString &kind, const QString &folder);

    SaveProblems m_problems;
    int m_next = 100; // each change keeps something new
    std::unique_ptr<PreferencesStore> m_store;
    std::unique_ptr<FavoritesService> m_favorites;
    std::unique_ptr<SettingsService> m_settings;
    std::unique_ptr<OwnStations> m_own;
    std::unique_ptr<SongHistory> m_history;
    std::unique_ptr<RecentStations> m_recent;
    std::unique_ptr<StationCache> m_cache;
    std::unique_ptr<StationVolumes> m_volumes;
};

KeptCase DataSafetyTest::keptCase(const QString &kind, const QString &folder)
{
    const QString prefs = QDir(folder).filePath(QStringLiteral("preferences.json"));
    if (kind == QLatin1String("favorites")) {
        m_store = std::make_unique<PreferencesStore>(prefs, &m_problems);
        m_favorites = std::make_unique<FavoritesService>(m_store.get());
        QCoro::waitFor(m_favorites->init());
        return {prefs, [this] { QCoro::waitFor(m_favorites->addFavorite(7)); },
            [this] {
                QCoro::waitFor(m_favorites->addFavorite(++m_next));
                return true;
            },
            QStringLiteral("your favorites")};
    }
    if (kind == QLatin1String("settings")) {
        m_store = std::make_unique<PreferencesStore>(prefs, &m_problems);
        m_settings = std::make_unique<SettingsService>(m_store.get());
        QCoro::waitFor(m_settings->init());
        return {prefs, [this] { QCoro::waitFor(m_settings->setVolume(0.4)); },
            [this] {
                QCoro::waitFor(m_settings->setVolume(++m_next / 1000.0));
                return true;
            },
            QStringLiteral("your settings")};
    }
    if (kind == QLatin1String("own stations")) {
        const QString path = QDir(folder).filePath(QStringLiteral("own-stations.json"));
        m_own = std::make_unique<OwnStations>(path, &m_problems);
        m_own->load();
        return {path, [this] { QVERIFY(m_own->add(QStringLiteral("Mine"), QStringLiteral("http://127.0.0.1/mine"))); },
            [this] {
                ++m_next;
                return m_own->add(QStringLiteral("More %1").arg(m_next), QStringLiteral("http://127.0.0.1/%1").arg(m_next))
                    .has_value();
            },
            QStringLiteral("your stations")};
    }
    if (kind == QLatin1String("history")) {
        const QString path = QDir(folder).filePath(QStringLiteral("history.json"));
        m_history = std::make_unique<SongHistory>(path, &m_problems);
        m_history->load();
        auto heard = [this](const QString &title) {
            RadioMetadata metadata;
            metadata.stationId = 7;
            metadata.title = title;
            return m_history->record(metadata, station(7));
        };
        return {path, [heard] { QVERIFY(heard(QStringLiteral("First song"))); },
            [this, heard] {
                heard(QStringLiteral("Song %1").arg(++m_next));
                return true;
            },
            QStringLiteral("the song history")};
    }
    if (kind == QLatin1String("recent stations")) {
        const QString path = QDir(folder).filePath(QStringLiteral("recent-stations.json"));
        m_recent = std::make_unique<RecentStations>(path, &m_problems);
        m_recent->load();
        return {path, [this] { QVERIFY(m_recent->record(station(7))); },
            [this] { return m_recent->record(station(++m_next)); },
            QStringLiteral("the recently played stations")};
    }
    if (kind == QLatin1String("station volumes")) {
        const QString path = QDir(folder).filePath(QStringLiteral("station-volumes.json"));
        m_volumes = std::make_unique<StationVolumes>(path, &m_problems);
        m_volumes->load();
        return {path, [this] { QVERIFY(m_volumes->set(7, 0.5)); }, [this] { return m_volumes->set(++m_next, 0.5); },
            QStringLiteral("the stations' volumes")};
    }
    // The station cache only keeps the catalogue's own records: a failure is
    // logged, not told, but the file stays whole all the same.
    const QString path = QDir(folder).filePath(QStringLiteral("stations.json"));
    m_cache = std::make_unique<StationCache>(path);
    m_cache->load();
    return {path, [this] { m_cache->store({station(7)}); },
        [this] {
            m_cache->store({station(++m_next)});
            return true;
        },
        QString()};
}

void DataSafetyTest::aFullDiskLeavesEveryKeptFileWhole_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind : {"favorites", "settings", "own stations", "history", "recent stations", "station cache"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void DataSafetyTest::aFullDiskLeavesEveryKeptFileWhole()
{
    QFETCH(QString, kind);
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable("a small file system could not be mounted here (needs root): " + disk.why()));
    const KeptCase kept = keptCase(kind, disk.filePath(QString()));
    // Written while there is room, so the full disk meets a file that already has something to
    // lose.
    kept.first();
    const QByteArray before = readAll(kept.file);
    QVERIFY(!before.isEmpty());

    disk.fill();
    // Set up after the first write, so it counts only what the failing change reports.
    QSignalSpy told(&m_problems, &SaveProblems::reported);
    LogCapture log;
    const bool said = kept.change();
    // Compared byte for byte: a file cut short, emptied or half replaced would fail here.
    QCOMPARE(readAll(kept.file), before);
    // The reason must be in the log for each kind, the station cache included.
    QVERIFY2(log.lines().join('\n').contains("the disk is full"), qPrintable(log.lines().join('\n')));
    if (kind == "own stations")
        QVERIFY(!said);
    if (kept.what.isEmpty()) {
        QCOMPARE(told.size(), 0);
    } else {
        QCOMPARE(told.size(), 1);
        QCOMPARE(told.first().first().toString(), "Could not save " + kept.what + ": the disk is full");
    }
    // No half-written file is left beside it.
    QCOMPARE(QDir(disk.filePath(QString())).entryList(QDir::Files).size(), 2);

    // With room again, the next change is kept whole.
    disk.makeRoom();
    // m_next has moved on, so this is a new change and not a repeat of the failed one, and the
    // file has to differ from its first contents.
    kept.change();
    QVERIFY(readAll(kept.file) != before);
    QVERIFY(!readAll(kept.file).isEmpty());
}

void DataSafetyTest::aReadOnlyFolderIsToldAndKeepsTheFile()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable("a small file system could not be mounted here (needs root): " + disk.why()));
    const KeptCase favorites = keptCase(QStringLiteral("favorites"), disk.filePath(QString()));
    favorites.first();
    // Both kinds share the disk but not the file: favorites go to preferences.json, own stations
    // to own-stations.json.
    const KeptCase own = keptCase(QStringLiteral("own stations"), disk.filePath(QString()));
    own.first();
    const QByteArray prefsBefore = readAll(favorites.file);
    const QByteArray ownBefore = readAll(own.file);
    // Only now, after both files have been written and read, so that the two changes below are the
    // first to fail.
    QVERIFY(disk.setReadOnly(true));
    QSignalSpy told(&m_problems, &SaveProblems::reported);

    // The heart: the change holds for this run, and the listener hears it
    // will not outlast it.
    QCoro::waitFor(m_favorites->toggleFavorite(12));
    QVERIFY(m_favorites->isFavorite(12));
    // A removal that cannot be kept is not made.
    QVERIFY(!m_own->remove(m_own->stations().first().id));
    QCOMPARE(m_own->count(), 1);

    // One notice for each failed change, in the order they were made, and each names what was
    // lost.
    QCOMPARE(told.size(), 2);
    QCOMPARE(told.at(0).first().toString(), "Could not save your favorites: the folder cannot be written");
    QCOMPARE(told.at(1).first().toString(), "Could not save your stations: the folder cannot be written");
    QVERIFY(disk.setReadOnly(false));
    // The favorite added in memory must not have reached the file, and the station that was not
    // removed must still be in it.
    QCOMPARE(readAll(favorites.file), prefsBefore);
    QCOMPARE(readAll(own.file), ownBefore);
}

void DataSafetyTest::anExportOnAFullDiskSaysSoAndLeavesTheOldPlaylist()
{
    SmallDisk disk;
    if (!disk.mounted())
        QSKIP(qPrintable("a small file system could not be mounted here (needs root): " + disk.why()));
    OwnStations stations(disk.filePath(QStringLiteral("own.json")));
    for (int i = 0; i < 8; ++i)
        QVERIFY(stations.add(QStringLiteral("Station %1").arg(i), QStringLiteral("http://127.0.0.1/%1").arg(i)));
    // The export uses only the stations; the player factory and the empty list are there to
    // satisfy the constructor.
    OwnStationsController controller(
        &stations, [] { return std::make_unique<FakePlayer>(); }, [] { return QList<RadioStation>{}; });
    const QString playlist = disk.filePath(QStringLiteral("stations.m3u"));
    QCOMPARE(controller.exportTo(playlist), "Exported 8 stations to stations.m3u");
    const QByteArray before = readAll(playlist);
    // Added before the disk is filled, because keeping a station needs room too. The new export
    // would now differ from the old one.
    QVERIFY(stations.add(QStringLiteral("Ninth"), QStringLiteral("http://127.0.0.1/9")));

    disk.fill();
    QCOMPARE(controller.exportTo(playlist), "The playlist could not be saved: the disk is full");
    // The playlist with eight stations is still complete, although the failed export would have
    // written nine.
    QCOMPARE(readAll(playlist), before);
    disk.makeRoom();
    QCOMPARE(controller.exportTo(playlist), "Exported 9 stations to stations.m3u");
}

void DataSafetyTest::whatAKilledWriteLeftIsRemovedAndNothingElse()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("own-stations.json"));
    const QByteArray one = R"({"stations":[{"id":-1,"name":"A","url":"http://a.example/"}]})";
    // replace() gives something that tests true when it fails, so the negation means that the file
    // was written.
    QVERIFY(!AtomicFile::replace(path, one));
    // What a write cut short by kill -9 leaves, and files that only look alike.
    const QStringList left{"own-stations.json.aB3xYz", "own-stations.json.Q0w9e8"};
    // Each of these misses that pattern in one way: a suffix that is too long, one that is too
    // short, another file's name in front, and five characters where six are needed.
    const QStringList kept{"own-stations.json.unreadable-20261217-101500", "own-stations.json.bak", "history.json.aB3xYz",
        "own-stations.json.aB3xY"};
    for (const QString &name : left + kept) {
        QFile file(dir.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    OwnStations stations(path);
    // Loading is what clears the leftovers away, and it must still read the one station in the
    // real file.
    stations.load();
    QCOMPARE(stations.count(), 1);
    // The directory is listed by name, so the expected names are sorted too before the two lists
    // are compared.
    QStringList expected = kept + QStringList{"own-stations.json"};
    expected.sort();
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files, QDir::Name), expected);
}

void DataSafetyTest::everyKeptFileIsTheListenersAlone_data()
{
    QTest::addColumn<QString>("kind");
    for (const char *kind :
        {"favorites", "settings", "own stations", "history", "recent stations", "station cache", "station volumes"})
        QTest::newRow(kind) << QString::fromLatin1(kind);
}

void DataSafetyTest::everyKeptFileIsTheListenersAlone()
{
    QFETCH(QString, kind);
    const OpenUmask umask;
    const QTemporaryDir dir;
    // The app's folder and the one above it are made by the first save.
    const QString top = dir.filePath(QStringLiteral("Tavuro"));
    const QString folder = top + QStringLiteral("/Tavuro Radio");
    const KeptCase kept = keptCase(kind, folder);
    kept.first();
    QVERIFY(QFile::exists(kept.file));
    QCOMPARE(notPrivate(top), QStringList());

    // As an older version left them: narrowed at the next save.
    QVERIFY(setMode(folder, 0755));
    QVERIFY(setMode(kept.file, 0644));
    QVERIFY(kept.change());
    QCOMPARE(notPrivate(folder), QStringList());
}

void DataSafetyTest::thePictureCacheIsTheListenersAlone()
{
    const OpenUmask umask;
    const QTemporaryDir dir;
    const QString top = dir.filePath(QStringLiteral("Tavuro"));
    const QString folder = top + QStringLiteral("/Tavuro Radio/images");
    auto keepPicture = [](QNetworkDiskCache *cache) {
        QNetworkCacheMetaData picture;
        picture.setUrl(QUrl(QStringLiteral("http://127.0.0.1/icon.png")));
        picture.setSaveToDisk(true);
        picture.setExpirationDate(QDateTime::currentDateTime().addDays(1));
        QIODevice *body = cache->prepare(picture);
        QVERIFY(body);
        body->write(QByteArray(100, 'p'));
        cache->insert(body);
    };
    std::unique_ptr<QNetworkDiskCache> cache(StationImageProvider::diskCache(folder, nullptr));
    keepPicture(cache.get());
    QVERIFY(cache->cacheSize() > 0);
    QCOMPARE(notPrivate(top), QStringList());

    // An older version's cache, every folder of it open: narrowed at the next start.
    cache.reset();
    QDirIterator folders(folder, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (folders.hasNext())
        QVERIFY(setMode(folders.next(), 0755));
    QVERIFY(setMode(folder, 0755));
    cache.reset(StationImageProvider::diskCache(folder, nullptr));
    QCOMPARE(notPrivate(folder), QStringList());
}

// The tests need an event loop for the awaited calls but no display, so they can run on a build
// machine without one.
QTEST_GUILESS_MAIN(DataSafetyTest)
#include "tst_datasafety.moc"
