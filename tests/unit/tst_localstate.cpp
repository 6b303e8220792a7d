/*
 * Drives preferences, settings, favourites, votes, cached stations and station volumes against
 * real files in a temporary directory, and checks both what is held in memory and the exact bytes
 * on disk. A typical test writes a starting file, builds a store with a service or notifier over
 * it, makes a change and reads the file back. Coroutines are run to their end with QCoro::waitFor,
 * while work that a notifier starts by itself is awaited with the QTRY macros. A restart is played
 * by building new objects over the same path. Station and vote answers come from a scripted
 * server, and the window service is replaced by a recorder.
 */
#include "localstate/favoritesnotifier.h"
#include "localstate/favoritesservice.h"
#include "localstate/preferencesstore.h"
#include "localstate/settingsnotifier.h"
#include "localstate/settingsservice.h"
#include "localstate/settingstable.h"
#include "localstate/stationcache.h"
#include "localstate/stationvolumes.h"
#include "localstate/votesnotifier.h"
#include "catalogue/apiservice.h"
#include "logcapture.h"
#include "scriptedserver.h"

#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>

namespace {

// Records what the settings asked of the window service.
class FakeWindow : public WindowControls
{
public:
    // The lists keep the calls in order, so a test can check the last value asked for as well as
    // how often it was asked. An empty list means the call was not made at all.
    QList<bool> preventClose;
    QList<bool> minimizeToTray;
    QList<bool> autostart;
    bool failAutostart = false;

    QCoro::Task<> setPreventClose(bool prevent) override
    {
        preventClose.append(prevent);
        co_return;
    }
    QCoro::Task<> setMinimizeToTray(bool enabled) override
    {
        minimizeToTray.append(enabled);
        co_return;
    }
    QCoro::Task<> setAutostart(bool enabled) override
    {
        // Recorded before the throw, so an attempt that fails still shows up in the list.
        autostart.append(enabled);
        // An exception thrown in a coroutine is kept in its task and thrown again where the task
        // is awaited, so the caller meets it at its co_await and not at the plain call.
        if (failAutostart)
            throw std::runtime_error("the login entry cannot be written");
        co_return;
    }
};

// Gives an empty array for a file that cannot be opened as well as for one that is empty. Where
// the difference matters, the tests ask QFile::exists instead.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Replaces the whole contents, since WriteOnly truncates. The file is flushed and closed when it
// leaves scope, so the caller can open a store on it at once. The directory has to exist already,
// because QFile does not create one.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

} // namespace

// Qt Test runs the private slots as tests in the order declared. A slot ending in _data is not a
// test: it fills the table for the slot of the same name, which then runs once per row.
class LocalStateTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void storeReadsNothingFromMissingFile();
    void unreadableFileIsKeptAsideBeforeTheFirstWrite_data();
    void unreadableFileIsKeptAsideBeforeTheFirstWrite();
    void storeKeepsOtherMembersAndWindowKeys();

    void firstStartHasDefaultsAndPreventsClose();
    void everySettingWrittenInItsStoredShape();
    void theSettingsTableReadsAndWritesTodaysFile();
    void trayOptionsDrivePreventClose_data();
    void trayOptionsDrivePreventClose();
    void changesBeforeLoadAreNotStored();
    void wrongTypeFallsBackToDefaultForThatKeyOnly();
    void autostartFailureKeepsTheSwitch();

    void reorderFollowsDragAndDropIndices_data();
    void reorderFollowsDragAndDropIndices();
    void togglingTwiceMovesTheIdToTheEnd();
    void clearAllStoresEmptyArray();
    void storedFavoritesThatAreNotJsonLogOnce_data();
    void storedFavoritesThatAreNotJsonLogOnce();
    void storedValuesThatCannotBeReadAreKeptAsideBeforeReplaced_data();
    void storedValuesThatCannotBeReadAreKeptAsideBeforeReplaced();
    void favoritesNotifierSkipsStationsTheServerLacks();
    void favoritesListFromTheKeptRecordsWhileTheServerIsDown();
    void aSlowLoadNeverShowsAnOlderList();
    void unreadableStationCacheIsKeptAside();
    void stationVolumesAreBoundedAndReadBack();
    void stationVolumesRefuseWhatIsNoLevel_data();
    void stationVolumesRefuseWhatIsNoLevel();
    void stationVolumesFromADamagedFile_data();
    void stationVolumesFromADamagedFile();

    void secondVoteIsNotSent();
    void storedVotesDropWhatIsNotANumber();
    void refusedVoteKeepsServerMessage();
    void votesSurviveARestart();

private:
    // The file sits in a subdirectory of its own, so a listing of that directory shows just what
    // the store left there: the file itself and copies put aside.
    [[nodiscard]] QString path() const { return m_dir->filePath(QStringLiteral("prefs/preferences.json")); }
    std::unique_ptr<PreferencesStore> openStore()
    {
        // Hands back a store that has already read its file. Tests that build a PreferencesStore
        // directly skip this step and leave the opening to the service or notifier that uses it.
        auto store = std::make_unique<PreferencesStore>(path());
        QCoro::waitFor(store->open());
        return store;
    }

    std::unique_ptr<QTemporaryDir> m_dir;
};

namespace {

// One arg() call fills every %1, so id 7 gives the number 7, the name "Station 7" and a URL ending
// in 7. The record is wrapped in "data", as the scripted station answers need it.
QByteArray stationJson(qint64 id)
{
    return QStringLiteral("{\"data\":{\"id\":%1,\"name\":\"Station %1\",\"url\":\"http://127.0.0.1/%1\"}}")
        .arg(id)
        .toUtf8();
}

} // namespace

// Qt Test calls this slot before each test function and again before each data row, so no row sees
// the files of the one before. Assigning the new directory destroys the old QTemporaryDir, which
// removes its files.
void LocalStateTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(QDir().mkpath(m_dir->filePath(QStringLiteral("prefs"))));
}

void LocalStateTest::storeReadsNothingFromMissingFile()
{
    LogCapture log;
    auto store = openStore();
    QCOMPARE(store->getDouble("tav_volume"), std::nullopt);
    QVERIFY(QCoro::waitFor(store->setBool("tav_autostart", true)));
    // Callers name the key without its prefix; in the file it stands with "tavuro." in front.
    QCOMPARE(readAll(path()), QByteArray(R"({"tavuro.tav_autostart":true})"));
    // A missing file is the normal first start: nothing is logged about it, and the listing below
    // shows that no copy was put aside and no temporary file stayed behind.
    QCOMPARE(log.linesStartingWith("[Preferences] "), QStringList());
    QCOMPARE(QDir(m_dir->filePath("prefs")).entryList(QDir::Files), QStringList{"preferences.json"});
}

void LocalStateTest::unreadableFileIsKeptAsideBeforeTheFirstWrite_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("torn write") << QByteArray(R"({"tavuro.tav_volume":0.3,"tavuro.tav_fav)");
    // What a write cut short by a full disk leaves: not a store without values.
    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("blank") << QByteArray(" \n");
    // Valid JSON, but the top level has to be an object for there to be any keys.
    QTest::newRow("array") << QByteArray("[1,2,3]");
    // The length is given because the bytes begin with a zero. Without it the array would end
    // there and this row would repeat the empty one.
    QTest::newRow("binary") << QByteArray("\x00\xff\x10", 3);
    // Well-formed JSON that fails by size alone: the filler has MaxFileBytes characters, and the
    // text around it takes the file over the limit.
    QTest::newRow("oversized") << QByteArray(R"({"a":")") + QByteArray(PreferencesStore::MaxFileBytes, 'x')
            + QByteArray(R"("})");
}

void LocalStateTest::unreadableFileIsKeptAsideBeforeTheFirstWrite()
{
    QFETCH(QByteArray, contents);
    writeAll(path(), contents);
    LogCapture log;
    auto store = openStore();
    QCOMPARE(store->getDouble("tav_volume"), std::nullopt);
    // Reading alone leaves the file as it is.
    QCOMPARE(readAll(path()), contents);

    QVERIFY(QCoro::waitFor(store->setDouble("tav_volume", 0.5)));
    // Matched by pattern because the end of the name varies. Finding one match and comparing its
    // bytes shows that the old contents were moved whole, not rewritten.
    const QStringList aside = QDir(m_dir->filePath("prefs")).entryList({"preferences.json.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(m_dir->filePath("prefs/" + aside.first())), contents);
    // The new file starts from nothing: no part of the unreadable text is carried into it.
    QCOMPARE(readAll(path()), QByteArray(R"({"tavuro.tav_volume":0.5})"));
    QCOMPARE(log.linesStartingWith("[Preferences] Kept the unreadable ").size(), 1);

    // Only the first write moves anything.
    QVERIFY(QCoro::waitFor(store->setDouble("tav_volume", 0.6)));
    QCOMPARE(QDir(m_dir->filePath("prefs")).entryList({"preferences.json.unreadable-*"}, QDir::Files).size(), 1);
}

void LocalStateTest::storeKeepsOtherMembersAndWindowKeys()
{
    // 9007199254740993 is 2^53 + 1, which a double cannot hold: it would come back as
    // 9007199254740992. The row therefore fails if whole numbers pass through a double on reading
    // or writing. The nested "other.app" value belongs to nobody here and must survive as it is.
    writeAll(path(),
        R"({"other.app":{"x":[1,2]},"tavuro.tav_window_size_width":812.5,"tavuro.tav_last_station":9007199254740993})");
    SettingsService service(openStore().release());
    QCoro::waitFor(service.init());
    QCOMPARE(service.settings().windowSizeWidth, 812.5);
    QCOMPARE(service.settings().lastStationId, 9007199254740993LL);
    QCoro::waitFor(service.setVolume(0.25));
    QCOMPARE(service.settings().windowSizeWidth, 812.5);
    // Keys are written in sorted order, not in the order they were read: the window width came
    // before the last station in the input and comes last here.
    QCOMPARE(readAll(path()),
        QByteArray(R"({"other.app":{"x":[1,2]},"tavuro.tav_last_station":9007199254740993,)"
                   R"("tavuro.tav_volume":0.25,"tavuro.tav_window_size_width":812.5})"));
}

void LocalStateTest::firstStartHasDefaultsAndPreventsClose()
{
    PreferencesStore store(path());
    SettingsService service(&store);
    FakeWindow window;
    SettingsNotifier notifier(&service, &window);
    // The constructor only starts the loading, so the state may be read once isReady() says that
    // it has ended.
    QTRY_VERIFY(notifier.isReady());
    const AppSettings s = notifier.state();
    QCOMPARE(s.volume, 0.7);
    QCOMPARE(s.preMuteVolume, 0.7);
    QCOMPARE(s.lastStationId, std::nullopt);
    QVERIFY(!s.autostart && s.minimizeToTray && s.closeToTray && !s.playOnStart);
    QVERIFY(!s.songNotifications && s.keepAwake);
    // Both tray options are on by default, so closing is prevented from the start, and the window
    // is told so exactly once.
    QCOMPARE(window.preventClose, QList<bool>{true});
    // Defaults live in memory only. Starting up must not write them, or a first run would leave a
    // file behind without any change by the user.
    QVERIFY(!QFile::exists(path()));
}

void LocalStateTest::everySettingWrittenInItsStoredShape()
{
    {
        auto store = openStore();
        SettingsService settings(store.get());
        QCoro::waitFor(settings.init());
        QCoro::waitFor(settings.setVolume(0.45));
        QCoro::waitFor(settings.setPreMuteVolume(1.0));
        QCoro::waitFor(settings.setLastStation(1013));
        QCoro::waitFor(settings.setAutostart(true));
        QCoro::waitFor(settings.setMinimizeToTray(false));
        QCoro::waitFor(settings.setCloseToTray(false));
        QCoro::waitFor(settings.setPlayOnStart(true));
        // These two are set through the general call by property name. The name is not the stored
        // key: songNotifications ends up under tav_song_notifications.
        QCoro::waitFor(settings.set(QStringLiteral("songNotifications"), true));
        QCoro::waitFor(settings.set(QStringLiteral("keepAwake"), false));
        FavoritesService favorites(store.get());
        QCoro::waitFor(favorites.init());
        for (qint64 id : {7, 12, 3})
            QCoro::waitFor(favorites.addFavorite(id));
    }
    // Shapes to keep for files that already exist: favourites are a text that holds a JSON array,
    // not an array; a volume of 1.0 is written as 1; the last station is a whole number. The keys
    // are sorted, whatever order the setters ran in.
    QCOMPARE(readAll(path()),
        QByteArray(R"({"tavuro.tav_autostart":true,"tavuro.tav_close_to_tray":false,)"
                   R"("tavuro.tav_favorites":"[7,12,3]","tavuro.tav_keep_awake":false,)"
                   R"("tavuro.tav_last_station":1013,)"
                   R"("tavuro.tav_minimize_to_tray":false,"tavuro.tav_play_on_start":true,)"
                   R"("tavuro.tav_pre_mute_volume":1,"tavuro.tav_song_notifications":true,)"
                   R"("tavuro.tav_volume":0.45})"));

    // And read back as they were written.
    SettingsService reloaded(openStore().release());
    QCoro::waitFor(reloaded.init());
    const AppSettings s = reloaded.settings();
    QCOMPARE(s.volume, 0.45);
    // Stored as 1 without a decimal point, so reading a volume has to accept a whole number too.
    QCOMPARE(s.preMuteVolume, 1.0);
    QCOMPARE(s.lastStationId, 1013);
    QVERIFY(s.autostart && !s.minimizeToTray && !s.closeToTray && s.playOnStart);
    QVERIFY(s.songNotifications && !s.keepAwake);
}

void LocalStateTest::theSettingsTableReadsAndWritesTodaysFile()
{
    // A file as the app has always written it, with a window key it only carries.
    const QByteArray today(R"({"tavuro.tav_autostart":true,"tavuro.tav_close_to_tray":false,)"
                           R"("tavuro.tav_last_station":1013,"tavuro.tav_minimize_to_tray":false,)"
                           R"("tavuro.tav_play_on_start":true,"tavuro.tav_pre_mute_volume":1,)"
                           R"("tavuro.tav_volume":0.45,"tavuro.tav_window_size_width":812.5})");
    writeAll(path(), today);
    auto store = openStore();
    SettingsService service(store.get());
    QCoro::waitFor(service.init());
    const AppSettings loaded = service.settings();
    QCOMPARE(loaded.windowSizeWidth, 812.5);
    // Every setting of that file the screens may change, set by its name to
    // the value it has, leaves the file byte for byte as it was. Settings
    // added since have keys of their own, absent from it.
    const QMetaObject &record = AppSettings::staticMetaObject;
    // Counts the fields really written. Without the count the loop could skip everything, for
    // example after the keys were renamed, and the unchanged file would still look like a success.
    int changeable = 0;
    QStringList later; // settings added since, which such a file does not hold
    for (const SettingField &field : SettingsTable::fields) {
        // The window's place is the window's to write, not the screens'.
        if (field.name.startsWith(QLatin1String("window")))
            continue;
        // A read-only field is set on purpose: the attempt must have no effect, which the
        // comparison of the whole file after the loop proves.
        if (field.readOnly) {
            QCoro::waitFor(service.set(field.name, 1.0));
            continue;
        }
        // The quotes on both sides make this a match on the whole key, so a key that is merely the
        // beginning of a longer one is not taken as present.
        if (!today.contains("\"tavuro." + field.key.toUtf8() + "\"")) {
            later << field.name;
            continue;
        }
        ++changeable;
        // An unknown name gives index -1, and property(-1) is an invalid property. The check below
        // turns that into a message naming the field, so a table entry and the settings record
        // cannot drift apart unnoticed.
        const QMetaProperty property = record.property(record.indexOfProperty(field.name.toLatin1().constData()));
        QVERIFY2(property.isValid(), qPrintable(field.name + " is no property of the settings record"));
        // Values come from the copy taken before the loop, so a wrong write to one field cannot
        // feed into the next.
        QCoro::waitFor(service.set(field.name, property.readOnGadget(&loaded)));
    }
    // The file has eight keys; the window width is skipped above, which leaves seven.
    QCOMPARE(changeable, 7);
    // The names are in the order of the table, so adding a setting or moving one there means
    // changing this list as well.
    QCOMPARE(later, (QStringList{"audioDevice", "evenLoudness", "songNotifications", "keepAwake", "recordingsFolder"}));
    QCOMPARE(readAll(path()), today);
    QCOMPARE(service.settings().windowSizeWidth, 812.5); // carried as it was
}

void LocalStateTest::trayOptionsDrivePreventClose_data()
{
    QTest::addColumn<bool>("minimize");
    QTest::addColumn<bool>("close");
    QTest::addColumn<bool>("prevented");
    // Closing is prevented when at least one of the two options is on. The case with both on is
    // the default state, which the first-start test covers.
    QTest::newRow("both off") << false << false << false;
    QTest::newRow("only minimise") << true << false << true;
    QTest::newRow("only close") << false << true << true;
}

void LocalStateTest::trayOptionsDrivePreventClose()
{
    QFETCH(bool, minimize);
    QFETCH(bool, close);
    QFETCH(bool, prevented);
    {
        PreferencesStore store(path());
        SettingsService service(&store);
        FakeWindow window;
        SettingsNotifier notifier(&service, &window);
        QTRY_VERIFY(notifier.isReady());
        QCoro::waitFor(notifier.applyMinimizeToTray(minimize));
        QCoro::waitFor(notifier.applyCloseToTray(close));
        // Only the last entry counts here, because loading the defaults and each of the two
        // changes may add entries of their own.
        QCOMPARE(window.preventClose.last(), prevented);
        QCOMPARE(window.minimizeToTray.last(), minimize);
        QTRY_COMPARE(notifier.state().closeToTray, close);
    }
    // After a restart prevent-close is turned on only when an option asks for it.
    PreferencesStore store(path());
    SettingsService service(&store);
    FakeWindow window;
    SettingsNotifier notifier(&service, &window);
    QTRY_VERIFY(notifier.isReady());
    // With both options off the list is empty and not {false}: at start the window is told about
    // prevent-close only to turn it on. The minimise option is passed on with either value.
    QCOMPARE(window.preventClose, prevented ? QList<bool>{true} : QList<bool>{});
    QCOMPARE(window.minimizeToTray, QList<bool>{minimize});
}

void LocalStateTest::changesBeforeLoadAreNotStored()
{
    writeAll(path(), R"({"tavuro.tav_volume":0.2})");
    PreferencesStore store(path());
    SettingsService service(&store);
    QSignalSpy announced(&service, &SettingsService::settingsChanged);
    // Called before init() on purpose. The new volume is used and announced, but the file keeps
    // 0.2, and the later init() replaces 0.9 by that stored value.
    QCoro::waitFor(service.setVolume(0.9));
    QCOMPARE(service.settings().volume, 0.9);
    QTRY_COMPARE(announced.size(), 1);
    QCOMPARE(readAll(path()), QByteArray(R"({"tavuro.tav_volume":0.2})"));
    QCoro::waitFor(service.init());
    QCOMPARE(service.settings().volume, 0.2);
}

void LocalStateTest::wrongTypeFallsBackToDefaultForThatKeyOnly()
{
    // Two of the three values are unusable: a text where a number belongs, and 12.5, which is a
    // number but not a whole one and so no station id. Each gets its own log line and default,
    // while autostart is still read.
    writeAll(path(), R"({"tavuro.tav_volume":"loud","tavuro.tav_autostart":true,"tavuro.tav_last_station":12.5})");
    LogCapture log;
    SettingsService service(openStore().release());
    QCoro::waitFor(service.init());
    QCOMPARE(service.settings().volume, 0.7);
    QCOMPARE(service.settings().lastStationId, std::nullopt);
    QVERIFY(service.settings().autostart);
    QCOMPARE(log.linesStartingWith("[SettingsService] Ignoring ").size(), 2);
}

void LocalStateTest::autostartFailureKeepsTheSwitch()
{
    PreferencesStore store(path());
    SettingsService service(&store);
    FakeWindow window;
    window.failAutostart = true;
    SettingsNotifier notifier(&service, &window);
    QTRY_VERIFY(notifier.isReady());
    LogCapture log;
    // The window throws during this call. The notifier has to catch that itself, since waitFor
    // would otherwise throw it again here and end the test.
    QCoro::waitFor(notifier.applyAutostart(true));
    QCOMPARE(window.autostart, QList<bool>{true});
    // The setting stays on although the login entry failed; the log line is the trace of the
    // failure.
    QTRY_VERIFY(notifier.state().autostart);
    QCOMPARE(log.linesStartingWith("[Settings] Could not change launch at login: ").size(), 1);
}

void LocalStateTest::reorderFollowsDragAndDropIndices_data()
{
    QTest::addColumn<int>("oldIndex");
    QTest::addColumn<int>("newIndex");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::addColumn<bool>("saved");
    // newIndex is a gap in the list as it was before the move. Moving 0 to 3 in {1,2,3} takes out
    // 1 and leaves {2,3}; the gap shifts down by one to 2, which is the end, so the result is
    // {2,3,1}.
    QTest::newRow("first below last") << 0 << 3 << QList<qint64>{2, 3, 1} << true;
    QTest::newRow("last above first") << 2 << 0 << QList<qint64>{3, 1, 2} << true;
    QTest::newRow("onto itself") << 1 << 1 << QList<qint64>{1, 2, 3} << true;
    // Gap 2 lies right after the item at index 1, so the shift brings it back to 1 and the order
    // stays. Such a move is in range and still counts as a change that is saved and announced.
    QTest::newRow("just below itself") << 1 << 2 << QList<qint64>{1, 2, 3} << true;
    QTest::newRow("old out of range") << 3 << 0 << QList<qint64>{1, 2, 3} << false;
    // With three items the old index runs from 0 to 2 but the new one from 0 to 3, because the gap
    // after the last item is allowed. 4 is the first value beyond it.
    QTest::newRow("new out of range") << 0 << 4 << QList<qint64>{1, 2, 3} << false;
    QTest::newRow("negative") << -1 << 0 << QList<qint64>{1, 2, 3} << false;
}

void LocalStateTest::reorderFollowsDragAndDropIndices()
{
    QFETCH(int, oldIndex);
    QFETCH(int, newIndex);
    QFETCH(QList<qint64>, expected);
    QFETCH(bool, saved);
    auto store = openStore();
    FavoritesService service(store.get());
    QCoro::waitFor(service.init());
    for (qint64 id : {1, 2, 3})
        QCoro::waitFor(service.addFavorite(id));
    // Attached after the three additions, which announce changes of their own, so it counts the
    // reorder alone.
    QSignalSpy events(&service, &FavoritesService::favoritesChanged);
    QCoro::waitFor(service.reorderFavorites(oldIndex, newIndex));
    QCOMPARE(service.favoriteIds(), expected);
    QCOMPARE(events.size(), saved ? 1 : 0);
    QCOMPARE(store->getString("tav_favorites"), FavoritesService::storedText(expected));
}

void LocalStateTest::togglingTwiceMovesTheIdToTheEnd()
{
    FavoritesService service(openStore().release());
    QCoro::waitFor(service.init());
    for (qint64 id : {5, 6, 7})
        QCoro::waitFor(service.addFavorite(id));
    QCoro::waitFor(service.toggleFavorite(5));
    QVERIFY(!service.isFavorite(5));
    QCoro::waitFor(service.toggleFavorite(5));
    // Taking 5 out of {5,6,7} forgets its place; adding it again appends it.
    QCOMPARE(service.favoriteIds(), (QList<qint64>{6, 7, 5}));
    // Adding what is there changes nothing and announces nothing.
    QSignalSpy events(&service, &FavoritesService::favoritesChanged);
    QCoro::waitFor(service.addFavorite(6));
    QCOMPARE(events.size(), 0);
}

void LocalStateTest::clearAllStoresEmptyArray()
{
    ScriptedServer server;
    ApiService api(ApiConfig(server.baseUrl()));
    server.answerJson("/api/radio/stations/4", stationJson(4));
    auto store = openStore();
    FavoritesService service(store.get());
    FavoritesNotifier notifier(&service, [&api] { return &api; });
    QCoro::waitFor(notifier.toggleFavorite(4));
    QTRY_COMPARE(notifier.state().favoriteStations.size(), 1);
    // Taken once the station has loaded, so the comparison at the end shows that clearing the list
    // asks the server for nothing.
    const qsizetype requests = server.requests().size();

    QCoro::waitFor(notifier.clearAllFavorites());
    QTRY_VERIFY(notifier.state().favoriteIds.isEmpty() && notifier.state().favoriteStations.isEmpty());
    // The key is kept with the text of an empty array and is not removed.
    QCOMPARE(store->getString("tav_favorites"), QString("[]"));
    QCOMPARE(server.requests().size(), requests);
}

void LocalStateTest::storedFavoritesThatAreNotJsonLogOnce_data()
{
    QTest::addColumn<QByteArray>("stored");
    QTest::addColumn<QList<qint64>>("expected");
    QTest::addColumn<int>("errors");
    QTest::newRow("not JSON") << QByteArray(R"("[1,2")") << QList<qint64>{} << 1;
    QTest::newRow("object") << QByteArray(R"("{\"a\":1}")") << QList<qint64>{} << 1;
    // Out of [3,"4",5.5,3,9007199254740993] the text and the fraction are dropped, the second 3 is
    // a duplicate, and the large id must come through exact. Dropping entries is no error, unlike
    // a text that is not an array at all.
    QTest::newRow("mixed elements") << QByteArray(R"("[3,\"4\",5.5,3,9007199254740993]")")
                                    << QList<qint64>{3, 9007199254740993LL} << 0;
}

void LocalStateTest::storedFavoritesThatAreNotJsonLogOnce()
{
    QFETCH(QByteArray, stored);
    QFETCH(QList<qint64>, expected);
    QFETCH(int, errors);
    writeAll(path(), R"({"tavuro.tav_favorites":)" + stored + "}");
    LogCapture log;
    FavoritesService service(openStore().release());
    QSignalSpy events(&service, &FavoritesService::favoritesChanged);
    QCoro::waitFor(service.init());
    QCOMPARE(service.favoriteIds(), expected);
    QCOMPARE(log.linesStartingWith("[FavoritesService] Error loading favorites: ").size(), errors);
    // The change is announced after a successful load only; a failed one leaves the list empty and
    // silent.
    QCOMPARE(events.size(), errors ? 0 : 1);
    // The stored text stays as it was until the next change.
    QCOMPARE(readAll(path()), R"({"tavuro.tav_favorites":)" + stored + "}");
}

void LocalStateTest::storedValuesThatCannotBeReadAreKeptAsideBeforeReplaced_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QByteArray>("after"); // the key's stored value after the change

    // Where the value as a whole is unusable, the list starts empty and holds just the new 5.
    // Where single entries are bad, as in the "not ids" rows below, the good ones are kept and 5
    // is added after them.
    QTest::newRow("favourites stored as an array") << QByteArray(R"({"tavuro.tav_favorites":[1,2]})")
                                                   << "tav_favorites" << QByteArray(R"("[5]")");
    QTest::newRow("favourites that do not parse") << QByteArray(R"({"tavuro.tav_favorites":"[1,2"})")
                                                  << "tav_favorites" << QByteArray(R"("[5]")");
    QTest::newRow("favourites with entries that are not ids")
        << QByteArray(R"({"tavuro.tav_favorites":"[3,\"x\"]"})") << "tav_favorites" << QByteArray(R"("[3,5]")");
    QTest::newRow("votes stored as a text") << QByteArray(R"({"tavuro.tav_voted_stations":"12,34"})")
                                            << "tav_voted_stations" << QByteArray(R"(["5"])");
    QTest::newRow("votes with entries that are not ids")
        << QByteArray(R"({"tavuro.tav_voted_stations":["12","x"]})") << "tav_voted_stations"
        << QByteArray(R"(["12","5"])");
    QTest::newRow("a setting of another type") << QByteArray(R"({"tavuro.tav_volume":"loud"})") << "tav_volume"
                                               << QByteArray("0.5");
}

void LocalStateTest::storedValuesThatCannotBeReadAreKeptAsideBeforeReplaced()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, key);
    QFETCH(QByteArray, after);
    writeAll(path(), file);
    LogCapture log;
    PreferencesStore store(path());
    // Read as each reader reads it, then changed once as the app would.
    if (key == "tav_favorites") {
        FavoritesService favorites(&store);
        QCoro::waitFor(favorites.init());
        QCOMPARE(readAll(path()), file); // reading alone changes nothing
        QCoro::waitFor(favorites.addFavorite(5));
    } else if (key == "tav_voted_stations") {
        ApiService api(ApiConfig(QStringLiteral("http://127.0.0.1:9")));
        VotesNotifier votes(&api, &store);
        QTRY_VERIFY(votes.isLoaded());
        QStringList texts;
        // Builds the new list from what the notifier accepted, so an entry it dropped is gone from
        // the stored value too. These rows leave at most one id in the set, so its lack of order
        // does not matter.
        for (qint64 id : votes.state().votedStationIds)
            texts << QString::number(id);
        // Written straight to the store, because a real vote would need a server that answers.
        QVERIFY(QCoro::waitFor(store.setStringList(key, texts << "5")));
    } else {
        SettingsService settings(&store);
        QCoro::waitFor(settings.init());
        QCoro::waitFor(settings.setVolume(0.5));
    }
    const QStringList aside = QDir(m_dir->filePath("prefs")).entryList({"preferences.json.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(m_dir->filePath("prefs/" + aside.first())), file);
    // The file itself is sound JSON here and one value in it is not usable, yet the copy put aside
    // is the whole file as it was. The new file then differs in that key.
    QCOMPARE(readAll(path()), "{\"tavuro." + key.toUtf8() + "\":" + after + "}");
    QCOMPARE(log.linesStartingWith("[Preferences] Could not read " + key).size(), 1);
    QCOMPARE(log.linesStartingWith("[Preferences] Kept ").size(), 1);
}

void LocalStateTest::favoritesNotifierSkipsStationsTheServerLacks()
{
    ScriptedServer server;
    server.answerJson("/api/radio/stations/7", stationJson(7));
    server.answerJson("/api/radio/stations/12", R"({"error":"Station not found"})", 404);
    server.answerJson("/api/radio/stations/3", stationJson(3));
    ApiService api(ApiConfig(server.baseUrl()));
    writeAll(path(), R"({"tavuro.tav_favorites":"[7,12,3]"})");
    FavoritesService service(openStore().release());
    LogCapture log;
    FavoritesNotifier notifier(&service, [&api] { return &api; });
    QTRY_VERIFY(!notifier.state().favoriteStations.isEmpty());
    // The ids still include 12: a station the server does not know is left out of the list shown,
    // not out of the user's favourites. The two found stay in the order of the ids, and no error
    // is set.
    QCOMPARE(notifier.state().favoriteIds, (QList<qint64>{7, 12, 3}));
    QCOMPARE(notifier.state().favoriteStations.size(), 2);
    QCOMPARE(notifier.state().favoriteStations[0].id(), 7);
    QCOMPARE(notifier.state().favoriteStations[1].id(), 3);
    QCOMPARE(notifier.state().error, std::nullopt);
    QVERIFY(!notifier.state().isLoading);
    QCOMPARE(log.linesStartingWith("[Favorites] "),
        (QStringList{"[Favorites] Initializing...", "[Favorites] Loaded from storage: [7, 12, 3]"}));
}

// The records are kept each time the server answers; with the server gone,
// the next run lists them from there, in the user's order, and says the
// list is offline. A station the server said it lacks is not brought back.
void LocalStateTest::favoritesListFromTheKeptRecordsWhileTheServerIsDown()
{
    const QString cachePath = m_dir->filePath("stations.json");
    QFile::remove(cachePath);
    writeAll(path(), R"({"tavuro.tav_favorites":"[7,12,3]"})");
    {
        // The first run: its three answers fill the cache file. The scope ends server, service and
        // cache, so the second block has nothing but the files to go on.
        ScriptedServer server;
        server.answerJson("/api/radio/stations/7", stationJson(7));
        server.answerJson("/api/radio/stations/12", stationJson(12));
        server.answerJson("/api/radio/stations/3", stationJson(3));
        ApiService api(ApiConfig(server.baseUrl()));
        StationCache cache(cachePath);
        cache.load();
        FavoritesService service(openStore().release());
        FavoritesNotifier notifier(&service, [&api] { return &api; }, &cache);
        QTRY_COMPARE(notifier.state().favoriteStations.size(), 3);
        QVERIFY(!notifier.state().offline);
        QCOMPARE(cache.count(), 3);
    }
    {
        ScriptedServer server; // knows none of them: 404 for each
        server.answerJson("/api/radio/stations/12", R"({"error":"Station not found"})", 404);
        ApiService api(ApiConfig(server.baseUrl()));
        StationCache cache(cachePath);
        cache.load();
        QCOMPARE(cache.count(), 3);
        FavoritesService service(openStore().release());
        // The first load goes to a port where nothing listens.
        ApiService down(ApiConfig(QStringLiteral("http://127.0.0.1:9")));
        // The first load gets the dead address and later ones the live server. This counts on the
        // function being asked once per load: asked once per station, the second and third would
        // reach the live server, get 404 and be missing below.
        int asked = 0;
        FavoritesNotifier notifier(&service, [&] { return asked++ == 0 ? &down : &api; }, &cache);
        QTRY_VERIFY_WITH_TIMEOUT(!notifier.state().favoriteStations.isEmpty(), 5000);
        QCOMPARE(notifier.state().favoriteStations.size(), 3);
        QVERIFY(notifier.state().offline);
        QCOMPARE(notifier.state().favoriteStations[1].id(), 12);

        // The server is back and says it lacks them: none is taken from the
        // kept records, and the list is no longer offline.
        QCoro::waitFor(notifier.refresh());
        QTRY_VERIFY(!notifier.state().isLoading);
        QVERIFY(notifier.state().favoriteStations.isEmpty());
        QVERIFY(!notifier.state().offline);
    }
}

// Every change of the favourites loads the list again. A load still waiting
// on the server when a later change comes must not show its older list, nor
// leave the list loading for ever.
void LocalStateTest::aSlowLoadNeverShowsAnOlderList()
{
    ScriptedServer server;
    // Set by the handler without answering, so the load of 4 stays open until the test responds.
    // Waiting for it to become non-null is how the test knows that the request has arrived.
    QPointer<HttpConnection> held;
    server.on("/api/radio/stations/4", [&held](const HttpRequest &, HttpConnection *connection) { held = connection; });
    server.answerJson("/api/radio/stations/5", stationJson(5));
    ApiService api(ApiConfig(server.baseUrl()));
    auto store = openStore();
    FavoritesService service(store.get());
    FavoritesNotifier notifier(&service, [&api] { return &api; });
    QTRY_VERIFY(!notifier.state().isLoading);

    QCoro::waitFor(notifier.toggleFavorite(4));
    QTRY_VERIFY(held);
    QVERIFY(notifier.state().isLoading);
    QCoro::waitFor(notifier.toggleFavorite(4));
    // The list must settle as empty while the request for 4 is still unanswered; a load that
    // waited for the older one would hang here.
    QTRY_VERIFY(notifier.state().favoriteIds.isEmpty() && !notifier.state().isLoading);
    // The answer about 4 comes after it was taken out again.
    held->respond(200, "application/json", stationJson(4));
    QCoro::waitFor(notifier.toggleFavorite(5));
    QTRY_VERIFY(!notifier.state().isLoading && !notifier.state().favoriteStations.isEmpty());
    QCOMPARE(notifier.state().favoriteIds, QList<qint64>{5});
    // A late answer that was still used would show up here as a second station, or as 4 in place
    // of 5.
    QCOMPARE(notifier.state().favoriteStations.size(), 1);
    QCOMPARE(notifier.state().favoriteStations[0].id(), 5);
}

void LocalStateTest::unreadableStationCacheIsKeptAside()
{
    const QString cachePath = m_dir->filePath("stations-bad.json");
    writeAll(cachePath, "{\"stations\": [");
    StationCache cache(cachePath);
    cache.load();
    QCOMPARE(cache.count(), 0);
    QVERIFY(!cache.find(7));
    RadioStation station;
    station.stationId = 7;
    station.stationName = QStringLiteral("Seven");
    // This first write is what moves the damaged file aside; until then loading has just treated
    // it as empty.
    cache.store({station});
    const QStringList aside = QDir(m_dir->path()).entryList({"stations-bad.json.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(m_dir->filePath(aside.first())), QByteArray("{\"stations\": ["));
    StationCache again(cachePath);
    again.load();
    QCOMPARE(again.find(7)->name(), "Seven");
}

void LocalStateTest::stationVolumesAreBoundedAndReadBack()
{
    const QString volumesPath = m_dir->filePath("prefs/station-volumes.json");
    {
        StationVolumes volumes(volumesPath);
        volumes.load();
        QCOMPARE(volumes.count(), 0);
        QVERIFY(!QFile::exists(volumesPath));
        // Fills the table exactly to its limit, with 1 set longest ago. From here on a new id
        // pushes out the oldest: -3 removes 1. Setting 2 again pushes nothing out but makes it the
        // newest, so Limit + 1 removes 3 and not 2.
        for (qint64 id = 1; id <= StationVolumes::Limit; ++id)
            QVERIFY(volumes.set(id, 0.5));
        QVERIFY(volumes.set(-3, 0.25)); // a station of one's own
        QVERIFY(volumes.set(2, 0.75)); // set again: the last to go now
        QVERIFY(volumes.set(StationVolumes::Limit + 1, 1.0));
        QCOMPARE(volumes.count(), StationVolumes::Limit);
        QVERIFY(!volumes.find(1) && !volumes.find(3)); // set longest ago
        // A full table has to fit the size that load() accepts, or the file it wrote would be
        // refused at the next start.
        QVERIFY(QFileInfo(volumesPath).size() <= StationVolumes::MaxFileBytes);
    }
    StationVolumes again(volumesPath);
    again.load();
    QCOMPARE(again.count(), StationVolumes::Limit);
    // -1 can be no stored level, so a missing entry fails the comparison with a clear value
    // instead of reading an empty optional.
    QCOMPARE(again.find(-3).value_or(-1), 0.25);
    QCOMPARE(again.find(2).value_or(-1), 0.75);
    QCOMPARE(again.find(4).value_or(-1), 0.5);
    QCOMPARE(again.find(StationVolumes::Limit + 1).value_or(-1), 1.0);
    QVERIFY(!again.find(1));
}

void LocalStateTest::stationVolumesRefuseWhatIsNoLevel_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<double>("volume");
    // Zero is refused while 1.0 is accepted, so the range is above 0 up to and including 1.
    QTest::newRow("silence") << qint64(5) << 0.0;
    QTest::newRow("below silence") << qint64(5) << -0.1;
    QTest::newRow("above full") << qint64(5) << 1.01;
    // Comparisons with NaN are false, so a check that merely rejects values below 0 or above 1
    // would let it through.
    QTest::newRow("not a number") << qint64(5) << std::nan("");
    // Zero alone stands for no station: negative ids are valid and are used in the test above.
    QTest::newRow("no station") << qint64(0) << 0.5;
}

void LocalStateTest::stationVolumesRefuseWhatIsNoLevel()
{
    QFETCH(qint64, id);
    QFETCH(double, volume);
    const QString volumesPath = m_dir->filePath("prefs/station-volumes.json");
    StationVolumes volumes(volumesPath);
    // Most rows use this same id, so a refused call is seen to leave the earlier level alone, both
    // in memory and, through the second object, in the file.
    QVERIFY(volumes.set(5, 0.4));
    QVERIFY(!volumes.set(id, volume));
    QCOMPARE(volumes.find(5).value_or(-1), 0.4);
    StationVolumes again(volumesPath);
    again.load();
    QCOMPARE(again.count(), 1);
    QCOMPARE(again.find(5).value_or(-1), 0.4);
}

// Whatever the file holds, the good entries are used and nothing crashes;
// a file with anything else in it is kept aside whole before the next write.
void LocalStateTest::stationVolumesFromADamagedFile_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("used");
    QTest::newRow("not JSON") << QByteArray(R"({"volumes": [{"id": 7, "vol)") << 0;
    QTest::newRow("empty") << QByteArray("  \n") << 0;
    // The entry itself is good, but it is found only inside an object under "volumes".
    QTest::newRow("another shape") << QByteArray(R"([{"id": 7, "volume": 0.5}])") << 0;
    // One of eleven entries counts. The others fail by a text or out-of-range volume, a
    // fractional, text, missing or zero id, or by being no object. The second entry for 7 loses to
    // the first, so the level is 0.5 and not 0.9.
    QTest::newRow("entries that are no level")
        << QByteArray(R"({"volumes": [{"id": 7, "volume": 0.5}, {"id": 8, "volume": "loud"}, {"id": 9, "volume": 2},)"
                      R"({"id": 10, "volume": 0}, {"id": 1.5, "volume": 0.5}, {"id": "11", "volume": 0.5},)"
                      R"({"volume": 0.5}, {"id": 0, "volume": 0.5}, {"id": 7, "volume": 0.9}, 12, null]})")
        << 1;
    // Valid JSON with an empty list, padded with spaces. The count would be 0 either way; the copy
    // put aside on the first write is what shows that the size was refused.
    QTest::newRow("too large") << QByteArray(R"({"volumes": [)") + QByteArray(StationVolumes::MaxFileBytes, ' ')
            + QByteArray("]}")
                               << 0;
}

void LocalStateTest::stationVolumesFromADamagedFile()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, used);
    const QString volumesPath = m_dir->filePath("prefs/station-volumes.json");
    writeAll(volumesPath, contents);
    StationVolumes volumes(volumesPath);
    volumes.load();
    QCOMPARE(volumes.count(), used);
    if (used > 0)
        QCOMPARE(volumes.find(7).value_or(-1), 0.5);
    QCOMPARE(readAll(volumesPath), contents); // nothing written on reading
    QVERIFY(volumes.set(12, 0.6));
    const QStringList aside
        = QDir(m_dir->filePath("prefs")).entryList({"station-volumes.json.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QCOMPARE(readAll(m_dir->filePath("prefs/" + aside.first())), contents);
    StationVolumes again(volumesPath);
    again.load();
    // Station 12 is in none of the rows as a usable entry, so the write adds exactly one to those
    // that were read.
    QCOMPARE(again.count(), used + 1);
    QCOMPARE(again.find(12).value_or(-1), 0.6);
}

void LocalStateTest::secondVoteIsNotSent()
{
    ScriptedServer server;
    server.answerJson("/api/radio/stations/5/vote", R"({"success":true,"data":{"votes":3}})");
    ApiService api(ApiConfig(server.baseUrl()));
    PreferencesStore store(path());
    VotesNotifier votes(&api, &store);
    QVERIFY(QCoro::waitFor(votes.voteForStation(5)));
    QVERIFY(votes.state().hasVoted(5));
    // The second call reports false, and the request count below shows that it was settled without
    // asking the server.
    QVERIFY(!QCoro::waitFor(votes.voteForStation(5)));
    QCOMPARE(server.requests().size(), 1);
}

void LocalStateTest::storedVotesDropWhatIsNotANumber()
{
    writeAll(path(), R"({"tavuro.tav_voted_stations":["12","x","34"]})");
    ApiService api(ApiConfig(QStringLiteral("http://127.0.0.1:9")));
    PreferencesStore store(path());
    VotesNotifier votes(&api, &store);
    QTRY_VERIFY(votes.isLoaded());
    QCOMPARE(votes.state().votedStationIds, (QSet<qint64>{12, 34}));
}

void LocalStateTest::refusedVoteKeepsServerMessage()
{
    ScriptedServer server;
    // The refusal is in the body, with "success" false, and no error status is given. The vote
    // must be judged by the body, and the server's own words end up in the state.
    server.answerJson(
        "/api/radio/stations/5/vote", R"({"success":false,"error":"You have already voted for this station"})");
    ApiService api(ApiConfig(server.baseUrl()));
    PreferencesStore store(path());
    VotesNotifier votes(&api, &store);
    QVERIFY(!QCoro::waitFor(votes.voteForStation(5)));
    QVERIFY(!votes.state().hasVoted(5));
    QCOMPARE(votes.state().error, QString("You have already voted for this station"));
    QVERIFY(!votes.state().isLoading);
    // A refused vote is not remembered: nothing is written, so voting again remains possible.
    QVERIFY(!QFile::exists(path()));
}

void LocalStateTest::votesSurviveARestart()
{
    ScriptedServer server;
    for (const char *id : {"5", "40"})
        server.answerJson(QStringLiteral("/api/radio/stations/%1/vote").arg(id), R"({"success":true,"data":{}})");
    ApiService api(ApiConfig(server.baseUrl()));
    {
        PreferencesStore store(path());
        VotesNotifier votes(&api, &store);
        QVERIFY(QCoro::waitFor(votes.voteForStation(40)));
        QVERIFY(QCoro::waitFor(votes.voteForStation(5)));
    }
    // The votes were cast as 40, then 5, and are stored in numeric order as texts. Sorting them as
    // text would put "40" first.
    QCOMPARE(readAll(path()), QByteArray(R"({"tavuro.tav_voted_stations":["5","40"]})"));
    PreferencesStore store(path());
    VotesNotifier votes(&api, &store);
    QTRY_VERIFY(votes.isLoaded());
    QCOMPARE(votes.state().votedStationIds, (QSet<qint64>{5, 40}));
}

// Provides a QCoreApplication without a display, which is enough for the event loop that the
// coroutines, the local server and the QTRY macros need.
QTEST_GUILESS_MAIN(LocalStateTest)
#include "tst_localstate.moc"
