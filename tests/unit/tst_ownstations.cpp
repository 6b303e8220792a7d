// Stations of the listener's own: which addresses are taken, the file they
// are kept in, the form's flow with its silent try, and M3U playlists both
// ways.
#include "browsing/ownstationscontroller.h"
#include "core/streamaddress.h"
#include "fakeplayer.h"
#include "localstate/m3uplaylist.h"
#include "localstate/ownstations.h"
#include "app/translations.h"

#include <QAbstractItemModelTester>
#include <QCoro/QCoroTimer>
#include <QDir>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Gives empty bytes when the file cannot be opened, so a missing file and an empty one look alike
// here. The tests compare the result with contents that are not empty, so a missing file still
// fails them.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A failed open marks the test as failed but leaves only this helper, as QVERIFY returns from the
// function it stands in. The file is closed, and so flushed, when `file` goes out of scope;
// callers can read it at once.
void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // Truncating matters where one test writes the same path again and again: a short playlist
    // written over a long one must not keep the old tail.
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// A positive id makes this a catalogue station, as opposed to the negative ids of the listener's
// own. Only the three fields that export and import need are filled.
RadioStation favorite(qint64 id, const QString &name, const QString &url)
{
    RadioStation station;
    station.stationId = id;
    station.stationName = name;
    station.url = url;
    return station;
}

} // namespace

// Each test builds its own OwnStations on a file in m_dir and, where the form or playlists are
// tested, a controller on top of it. The controller gets its silent players from makeController(),
// and these write into m_tried, so a test can tell whether an address was tried at all.
class OwnStationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The English texts with their plural forms, as the app has them.
    void initTestCase() { m_translations.install({QStringLiteral("en-US")}); }
    // QtTest runs this before each test function and before each row of a data-driven one, so no
    // row sees the files or the log of another.
    void init();

    void addressesTakenAndRefused_data();
    void addressesTakenAndRefused();
    void namesAreOneLineOfBoundedText();

    void stationsSurviveARestartWithStableIds();
    void aFileWithBadEntriesIsKeptAsideBeforeTheNextWrite_data();
    void aFileWithBadEntriesIsKeptAsideBeforeTheNextWrite();

    void playlistsAreRead_data();
    void playlistsAreRead();
    void playlistsWrittenReadBackTheSame();

    void saveTriesANewAddressFirst();
    void saveRefusesWithoutTrying_data();
    void saveRefusesWithoutTrying();
    void aRenameIsNotTriedAgain();
    void aClosedFormDropsTheTryUnderWay();
    void exportedAndImportedBackGivesTheSameEntries();
    void importReportsWhatItLeftOut();

private:
    // Kept as a member so that it outlives initTestCase(). The expected messages are compared as
    // exact English text, with plurals such as "1 was" and "3 were".
    Translations m_translations;
    [[nodiscard]] std::unique_ptr<OwnStationsController> makeController(OwnStations *stations,
        QList<RadioStation> favorites = {});

    // Replaced before every test; destroying the old one removes its folder with the files in it.
    std::unique_ptr<QTemporaryDir> m_dir;
    // What the silent player was asked, and the failure it gives.
    QStringList m_tried;
    // Copied into a player when that player is made, so a change counts from the next try on. The
    // hold flag below is read through a pointer instead and can be changed while a try is waiting.
    QString m_probeError;
    // A try that waits for the test to let it finish.
    bool m_holdProbe = false;
};

void OwnStationsTest::init()
{
    // A new folder each time lets the tests reuse plain names such as own.json and still start
    // without a file.
    m_dir = std::make_unique<QTemporaryDir>();
    m_tried.clear();
    m_probeError.clear();
    m_holdProbe = false;
}

namespace {

// A silent player whose open the test can hold back; what it is asked goes
// into the test's log, as the player is gone once the try is over.
class HeldPlayer : public FakePlayer
{
public:
    // Both pointers lead to fields of the test object and are followed without a check, so they
    // must be set before setSource() runs. The test object outlives the players, which makes the
    // log readable after a try.
    bool *hold = nullptr;
    QStringList *log = nullptr;

    QCoro::Task<> setSource(QString url) override
    {
        // Logged before the wait, so a try that is being held already shows in the log.
        log->append("source " + url);
        // The flag is looked at again every 5 ms. Awaiting the timer gives control back to the
        // event loop, which lets the test go on and clear the flag; a plain loop here would block
        // it for good. With the flag off from the start, nothing is awaited.
        while (*hold) {
            QTimer tick;
            tick.start(5);
            co_await tick;
        }
        // The failure comes only after the hold is over, as a slow server's refusal would. It is
        // thrown, not returned, because the controller is to learn of it from the awaited task.
        if (!sourceError.isEmpty())
            throw StreamPlayerError(sourceError);
    }
    QCoro::Task<> stop() override
    {
        // The line in the log is how the tests prove that a stream was closed again, also after
        // setSource() has thrown.
        log->append(QStringLiteral("stop"));
        co_return;
    }
};

} // namespace

// The controller works on `stations` through a plain pointer, so the list must outlive it. The
// tests declare the list first; locals are destroyed in reverse order, so the controller goes
// before it.
std::unique_ptr<OwnStationsController> OwnStationsTest::makeController(OwnStations *stations,
    QList<RadioStation> favorites)
{
    return std::make_unique<OwnStationsController>(
        stations,
        [this] {
            // A new player for each call, with the error that m_probeError holds at that moment. A
            // test can thus let the first try fail and the second succeed with one controller.
            auto player = std::make_unique<HeldPlayer>();
            player->sourceError = m_probeError;
            player->hold = &m_holdProbe;
            player->log = &m_tried;
            return player;
        },
        [favorites] { return favorites; });
}

// Each row pairs an address with the exact message it gets, so the rows also fix which reason wins
// when several could apply.
void OwnStationsTest::addressesTakenAndRefused_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("problem"); // empty: taken

    QTest::newRow("https") << "https://radio.example/live.mp3" << "";
    QTest::newRow("http with port and query") << "http://127.0.0.1:8000/stream?x=1" << "";
    // The scheme is compared without regard to case, as URLs define it.
    QTest::newRow("upper-case scheme") << "HTTPS://radio.example/a" << "";
    QTest::newRow("blank") << "   " << "Enter the stream's address";
    QTest::newRow("file") << "file:///etc/passwd"
                          << "Files on this computer cannot be added: enter a web address (http:// or https://)";
    QTest::newRow("local path") << "/home/me/song.mp3"
                                << "Files on this computer cannot be added: enter a web address (http:// or https://)";
    // A drive letter reads like a URL scheme, here "C:". The row makes sure it is still told apart
    // and gets the message about files, not the one about other kinds of address.
    QTest::newRow("windows path") << "C:\\Music\\b.mp3"
                                  << "Files on this computer cannot be added: enter a web address (http:// or https://)";
    QTest::newRow("no scheme") << "radio.example/live" << "Enter the whole address, starting with http:// or https://";
    // Two slashes start a host with the scheme left off, while one slash starts a local path. The
    // two get different messages, as the listener can mend the first by typing more.
    QTest::newRow("host without a scheme") << "//radio.example/live"
                                           << "Enter the whole address, starting with http:// or https://";
    QTest::newRow("windows share") << "\\\\server\\music\\a.mp3"
                                   << "Files on this computer cannot be added: enter a web address (http:// or https://)";
    QTest::newRow("rtsp") << "rtsp://radio.example/live" << "Only web addresses (http:// or https://) can be added";
    QTest::newRow("javascript") << "javascript:alert(1)" << "Only web addresses (http:// or https://) can be added";
    QTest::newRow("no host") << "http:///live" << "This is not a valid web address";
    // The part before the break is a good address by itself. Taking it would let a second line,
    // here a file address, slip into a playlist written from the list.
    QTest::newRow("line break") << "http://a.example/x\nfile:///etc/passwd" << "A stream address has no spaces or line breaks";
    QTest::newRow("space inside") << "http://a.example/my stream" << "A stream address has no spaces or line breaks";
    // 17 characters up to the slash and 3000 after it make 3017, which is over the limit although
    // every character is allowed.
    QTest::newRow("too long") << "http://a.example/" + QString(3000, QLatin1Char('a')) << "This address is too long";
}

void OwnStationsTest::addressesTakenAndRefused()
{
    QFETCH(QString, address);
    QFETCH(QString, problem);
    // No value means the address is taken. It becomes an empty string here, to match the empty
    // `problem` of the good rows.
    QCOMPARE(StreamAddress::problem(address).value_or(QString()), problem);
}

void OwnStationsTest::namesAreOneLineOfBoundedText()
{
    // Blanks at both ends go, and each run of white space inside becomes one space: the line
    // break, the tab with its space and the Unicode line separator are all treated alike.
    QCOMPARE(OwnStations::cleanName(QStringLiteral("  Night\nOwl\t Radio\u2028 ")), "Night Owl Radio");
    QCOMPARE(OwnStations::cleanName(QString(300, QLatin1Char('n'))).size(), OwnStations::NameLimit);
    // A surrogate pair is never cut in half.
    const QString emoji = QString(OwnStations::NameLimit - 1, QLatin1Char('n')) + QString::fromUtf8("\xF0\x9F\x93\xBB");
    // The radio emoji takes two UTF-16 units, so the text is one unit over the limit. A plain cut
    // would keep the first half of the pair; the whole emoji is dropped instead, leaving one unit
    // less than the limit.
    QCOMPARE(OwnStations::cleanName(emoji).size(), OwnStations::NameLimit - 1);
    // Direction overrides, isolates and zero-width characters are dropped:
    // "Jazz<RLO>3pm.exe" would show as another name than it is.
    QCOMPARE(OwnStations::cleanName(QString::fromUtf8("Jazz\u202E3pm.exe\u202C \u2066x\u2069\u200B\uFEFFy")), "Jazz3pm.exe xy");
    // The joiner that makes one emoji of several stays.
    QCOMPARE(OwnStations::cleanName(QString::fromUtf8("\U0001F469\u200D\U0001F4BB")), QString::fromUtf8("\U0001F469\u200D\U0001F4BB"));
    // A cut that leaves a space at the end: cleaned again, a name stays as it is.
    const QString cut = OwnStations::cleanName(QString(OwnStations::NameLimit - 1, QLatin1Char('n')) + " tail");
    // The cut falls just after the space before "tail", so the ends must be trimmed after cutting.
    // Trimming only before it would leave a space that a second cleaning takes away, and the name
    // would change.
    QCOMPARE(OwnStations::cleanName(cut), cut);
    // A host that mixes scripts, as a look-alike does, is shown encoded.
    QCOMPARE(StreamAddress::host(QString::fromUtf8("http://p\u0430ypal.com/")), "xn--pypal-4ve.com");
    // Here each label is in one script, but Cyrillic before a Latin ending still counts as mixed
    // and is shown encoded. The two hosts below, Latin throughout and Cyrillic throughout, stay
    // readable.
    QCOMPARE(StreamAddress::host(QString::fromUtf8("http://\u0440\u0430\u0434\u0438\u043E.com/")), "xn--80aimyg.com");
    QCOMPARE(StreamAddress::host(QString::fromUtf8("http://b\u00E4r.de/")), QString::fromUtf8("b\u00E4r.de"));
    QCOMPARE(StreamAddress::host(QString::fromUtf8("http://\u0440\u0430\u0434\u0438\u043E.\u0440\u0444/")),
        QString::fromUtf8("\u0440\u0430\u0434\u0438\u043E.\u0440\u0444"));
}

// Ids must stay the same across restarts because other stored data, such as the last station
// played, refers to a station by its id.
void OwnStationsTest::stationsSurviveARestartWithStableIds()
{
    const QString path = m_dir->filePath("own-stations.json");
    {
        OwnStations stations(path);
        // Set up before load(), so that the tester watches the model through loading, adding,
        // removing and updating. It fails the running test when the model's signals and rows
        // disagree.
        QAbstractItemModelTester tester(&stations);
        // There is no file yet, which is not an error: the list starts empty and the first id is
        // -1.
        stations.load();
        QCOMPARE(stations.add("One", "http://a.example/1"), -1);
        QCOMPARE(stations.add("Two", "http://a.example/2"), -2);
        QCOMPARE(stations.add("Three", "http://a.example/3"), -3);
        // Removing -2 moves the station with id -3 from row 2 to row 1, which is the row looked at
        // below.
        QVERIFY(stations.remove(-2));
        QVERIFY(stations.update(-3, "Third", "https://a.example/3"));
        // An id that is not in the list is refused, not added as a new station.
        QVERIFY(!stations.update(-9, "None", "http://a.example/9"));
        QCOMPARE(stations.data(stations.index(1), OwnStations::HostRole).toString(), "a.example");
        const auto station = stations.data(stations.index(1), OwnStations::StationRole).value<RadioStation>();
        QVERIFY(station.isOwn());
        QCOMPARE(station.streamUrl(), "https://a.example/3");
    }
    // The first list is gone by now, so everything this one knows comes from the file.
    OwnStations again(path);
    again.load();
    // The order is kept and the gap at -2 stays: stations are not numbered anew when loaded.
    QCOMPARE(again.stations(), (QList<OwnStation>{{-1, "One", "http://a.example/1"}, {-3, "Third", "https://a.example/3"}}));
    // A new id is below every id in use, never one that was given before.
    QCOMPARE(again.add("Four", "http://a.example/4"), -4);

    // A list that already reaches the lowest id (only a hand-made file can)
    // still gives a free id, without running past the lowest number.
    const QString lowest = m_dir->filePath("lowest.json");
    // The first id is the lowest number a qint64 can hold. Taking one below the lowest id in use,
    // as for the station "Four", would overflow here.
    writeAll(lowest, R"({"stations": [{"id": -9223372036854775808, "name": "Low", "url": "http://low.example/"},
                                      {"id": -1, "name": "One", "url": "http://one.example/"}]})");
    OwnStations edge(lowest);
    edge.load();
    // Both load: the lowest number is a power of two and so survives being read as a
    // floating-point JSON number without rounding.
    QCOMPARE(edge.count(), 2);
    // With no room below, the first free id counting down from -1 is taken. As -1 is in use, that
    // is -2.
    QCOMPARE(edge.add("Next", "http://next.example/"), -2);
}

// `loaded` is how many entries are still usable. One bad entry costs only itself, but contents
// that do not hold a list of stations give none.
void OwnStationsTest::aFileWithBadEntriesIsKeptAsideBeforeTheNextWrite_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<int>("loaded");

    QTest::newRow("not JSON") << QByteArray("{\"stations\": [") << 0;
    QTest::newRow("not a list") << QByteArray(R"({"stations": {"id": -1}})") << 0;
    QTest::newRow("a file address among good ones")
        << QByteArray(R"({"stations": [{"id": -1, "name": "A", "url": "http://a.example/"},
                                       {"id": -2, "name": "B", "url": "file:///etc/passwd"}]})")
        << 1;
    // The address is good, but a positive id belongs to the catalogue and would make this station
    // pass for one of the server's.
    QTest::newRow("a catalogue id") << QByteArray(R"({"stations": [{"id": 5, "name": "A", "url": "http://a.example/"}]})")
                                    << 0;
    // -1e300 is beyond any qint64 and -1.5 is not whole; converting either would give an id that
    // the file never held. Only the entry with -3 is left.
    QTest::newRow("an id no whole number can hold")
        << QByteArray(R"({"stations": [{"id": -1e300, "name": "A", "url": "http://a.example/"},
                                       {"id": -1.5, "name": "B", "url": "http://b.example/"},
                                       {"id": -3, "name": "C", "url": "http://c.example/"}]})")
        << 1;
    // Two stations with one id could not be told apart when edited or removed, so just one of them
    // loads. The row checks the count, not which one stays.
    QTest::newRow("the same id twice")
        << QByteArray(R"({"stations": [{"id": -1, "name": "A", "url": "http://a.example/"},
                                       {"id": -1, "name": "B", "url": "http://b.example/"}]})")
        << 1;
}

void OwnStationsTest::aFileWithBadEntriesIsKeptAsideBeforeTheNextWrite()
{
    QFETCH(QByteArray, contents);
    QFETCH(int, loaded);
    const QString path = m_dir->filePath("own-stations.json");
    writeAll(path, contents);
    OwnStations stations(path);
    stations.load();
    QCOMPARE(stations.count(), loaded);
    // The first change is what writes the list back, and so the moment at which the bad entries
    // would be lost without a copy.
    QVERIFY(stations.add("New", "http://new.example/"));
    // The end of the copy's name varies, hence the wildcard. Exactly one copy is expected for one
    // bad file.
    const QStringList aside = QDir(m_dir->path()).entryList({"own-stations.json.unreadable-*"}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    // Byte for byte the old contents, so that nothing the reader did not understand is missing
    // from the copy.
    QCOMPARE(readAll(m_dir->filePath(aside.first())), contents);
    OwnStations again(path);
    again.load();
    // The new file holds the good entries and the added one: for the file address among good ones,
    // 1 + 1 = 2.
    QCOMPARE(again.count(), loaded + 1);
}

// Entries are written as "name|url" to keep a row on a line or two. Skipped locations are listed
// as they stood in the playlist, as the import message quotes them.
void OwnStationsTest::playlistsAreRead_data()
{
    QTest::addColumn<QByteArray>("playlist");
    QTest::addColumn<QStringList>("entries"); // "name|url"
    QTest::addColumn<QStringList>("skipped");

    QTest::newRow("extended") << QByteArray("#EXTM3U\n#EXTINF:-1,Jazz FM\nhttp://a.example/jazz\n")
                              << QStringList{"Jazz FM|http://a.example/jazz"} << QStringList{};
    QTest::newRow("BOM, CRLF and blank lines")
        << QByteArray("\xEF\xBB\xBF#EXTM3U\r\n\r\n#EXTINF:-1,Café\r\nhttps://a.example/c\r\n")
        << QStringList{"Café|https://a.example/c"} << QStringList{};
    // The title starts after the first comma outside quotes. Splitting at the first comma of all
    // would give the name `Talk" tvg-logo="x",Talk One`.
    QTest::newRow("a comma inside an attribute")
        << QByteArray("#EXTINF:-1 tvg-name=\"News, Talk\" tvg-logo=\"x\",Talk One\nhttp://a.example/t\n")
        << QStringList{"Talk One|http://a.example/t"} << QStringList{};
    // The host serves as the name without its port, so that the entry has something to show.
    QTest::newRow("no EXTINF: named by its host")
        << QByteArray("http://radio.example:8000/live\n") << QStringList{"radio.example|http://radio.example:8000/live"}
        << QStringList{};
    // The name "First" belongs to the file address that follows it and is used up there, even
    // though that address is left out. The next entry falls back to its host.
    QTest::newRow("a name is not carried to the next entry")
        << QByteArray("#EXTINF:-1,First\nfile:///a.mp3\nhttp://b.example/\n")
        << QStringList{"b.example|http://b.example/"} << QStringList{"file:///a.mp3"};
    QTest::newRow("files, other schemes and relative paths are left out")
        << QByteArray("#EXTM3U\nfile:///music/a.mp3\nC:\\Music\\b.mp3\nsongs/c.mp3\nrtsp://a.example/d\nhttp://ok.example/\n")
        << QStringList{"ok.example|http://ok.example/"}
        << QStringList{"file:///music/a.mp3", "C:\\Music\\b.mp3", "songs/c.mp3", "rtsp://a.example/d"};
    // The control character inside becomes a space, and the one at the end goes with the trimming.
    QTest::newRow("control characters in a name") << QByteArray("#EXTINF:-1,Bad\x01Name\x7f\nhttp://a.example/\n")
                                                  << QStringList{"Bad Name|http://a.example/"} << QStringList{};
    QTest::newRow("empty") << QByteArray() << QStringList{} << QStringList{};
    // A lone carriage return ends a line too. Otherwise the whole playlist would be one line
    // starting with # and give no entries.
    QTest::newRow("old Mac line endings")
        << QByteArray("#EXTM3U\r#EXTINF:-1,One\rhttp://a.example/1\r#EXTINF:-1,Two\rhttp://a.example/2\r")
        << QStringList{"One|http://a.example/1", "Two|http://a.example/2"} << QStringList{};
    // The last address has no line end after it and is still read.
    QTest::newRow("mixed line endings")
        << QByteArray("#EXTINF:-1,One\rhttp://a.example/1\n#EXTINF:-1,Two\r\nhttp://a.example/2")
        << QStringList{"One|http://a.example/1", "Two|http://a.example/2"} << QStringList{};
    // The byte E9 is not valid UTF-8 and is read as the replacement character, which would name a
    // different host. The entry is reported as skipped, and its name "Latin" is not passed on to
    // the next one.
    QTest::newRow("an address that is not UTF-8")
        << QByteArray("#EXTINF:-1,Latin\nhttp://caf\xe9.example/\nhttp://ok.example/\n")
        << QStringList{"ok.example|http://ok.example/"} << QStringList{QString::fromUtf8("http://caf\uFFFD.example/")};
    // 60 + 1 + 60 + 8 = 129 characters. The name made from this host is cut to 100, while the
    // address keeps all of it.
    const QByteArray longHost = QByteArray(60, 'a') + "." + QByteArray(60, 'b') + ".example";
    QTest::newRow("no name and a long host: named within a name's length")
        << QByteArray("http://" + longHost + "/\n") << QStringList{QString::fromLatin1(longHost.left(100)) + "|http://" + longHost + "/"}
        << QStringList{};
    // The literal is split before "evil" because a hex escape takes every hex digit that follows:
    // "\xae" and the letter e would otherwise be read as one number.
    QTest::newRow("direction overrides in a name")
        << QByteArray("#EXTINF:-1,\xe2\x80\xae" "evil\xe2\x80\xac name\nhttp://a.example/\n")
        << QStringList{"evil name|http://a.example/"} << QStringList{};
}

void OwnStationsTest::playlistsAreRead()
{
    QFETCH(QByteArray, playlist);
    QFETCH(QStringList, entries);
    QFETCH(QStringList, skipped);
    const M3uPlaylist::Parsed parsed = M3uPlaylist::parse(playlist);
    QStringList got;
    // Flattened to strings so that one comparison covers the count, the order and both fields.
    for (const M3uPlaylist::Entry &entry : parsed.entries)
        got << entry.name + "|" + entry.url;
    QCOMPARE(got, entries);
    QStringList left;
    for (const M3uPlaylist::Skipped &entry : parsed.skipped)
        left << entry.location;
    QCOMPARE(left, skipped);
}

void OwnStationsTest::playlistsWrittenReadBackTheSame()
{
    const QList<M3uPlaylist::Entry> entries{{"Jazz FM", "http://a.example/jazz"}, {"Ünïcode, with comma", "https://b.example/"}};
    const QByteArray written = M3uPlaylist::write(entries);
    // The exact text is checked as well, as reading back alone would not notice a change that the
    // reader happens to undo.
    QCOMPARE(written, QByteArray("#EXTM3U\n#EXTINF:-1,Jazz FM\nhttp://a.example/jazz\n"
                                 "#EXTINF:-1,Ünïcode, with comma\nhttps://b.example/\n"));
    // The comma in the second name does no harm: the line has no attributes, so the first comma
    // ends the length and the rest is all name.
    QCOMPARE(M3uPlaylist::parse(written).entries, entries);

    // A name that would break the file apart stays on its line, and an
    // address that is not a web stream is not written at all.
    const QByteArray hostile = M3uPlaylist::write({{"Evil\nfile:///etc/passwd", "http://a.example/"},
        {"Local", "file:///etc/passwd"}, {"Split", "http://a.example/\nfile:///etc/shadow"}});
    const M3uPlaylist::Parsed back = M3uPlaylist::parse(hostile);
    QCOMPARE(back.entries, (QList<M3uPlaylist::Entry>{{"Evil file:///etc/passwd", "http://a.example/"}}));
    // Had either refused address been written, or the bad name been broken over two lines, a file
    // address would turn up here as skipped.
    QVERIFY(back.skipped.isEmpty());
}

// The first try fails and the second works, with the same address and controller; the list may
// change only after the second.
void OwnStationsTest::saveTriesANewAddressFirst()
{
    OwnStations stations(m_dir->filePath("own.json"));
    auto controller = makeController(&stations);
    QSignalSpy saved(controller.get(), &OwnStationsController::saved);

    m_probeError = QStringLiteral("Connection refused");
    // Id 0 stands for a station that is not in the list yet. waitFor() runs the event loop until
    // the task has finished and gives its result.
    QVERIFY(!QCoro::waitFor(controller->saveStation(0, "Night Owl", "http://127.0.0.1:9/live")));
    QCOMPARE(controller->error(), "This address did not play: Connection refused");
    QCOMPARE(stations.count(), 0);
    // A refused save does not even create the file.
    QVERIFY(!QFile::exists(stations.filePath()));

    m_probeError.clear();
    // Blanks around the name and the address are taken off before both the try and the save, as
    // the log and the list below show.
    QVERIFY(QCoro::waitFor(controller->saveStation(0, " Night Owl ", " http://127.0.0.1:9/live ")));
    QCOMPARE(controller->error(), "");
    QVERIFY(!controller->busy());
    QCOMPARE(stations.stations(), (QList<OwnStation>{{-1, "Night Owl", "http://127.0.0.1:9/live"}}));
    // The spy was there from before the failed try, so one signal means that the failure sent
    // none. It carries the id the new station was given.
    QCOMPARE(saved.size(), 1);
    QCOMPARE(saved.first().at(0).toLongLong(), -1);
    // Each try opened the stream and closed it again.
    QCOMPARE(m_tried, (QStringList{"source http://127.0.0.1:9/live", "stop", "source http://127.0.0.1:9/live", "stop"}));
}

// Every row must be refused before a player is asked for. The ids refer to the two stations the
// test adds first: A gets -1 and B gets -2.
void OwnStationsTest::saveRefusesWithoutTrying_data()
{
    QTest::addColumn<qint64>("id");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("error");

    // Only blanks and a line break: nothing is left once the name is cleaned.
    QTest::newRow("no name") << qint64(0) << "  \n " << "http://b.example/" << "Enter the station's name";
    QTest::newRow("a file") << qint64(0) << "Mine" << "file:///etc/passwd"
                            << "Files on this computer cannot be added: enter a web address (http:// or https://)";
    QTest::newRow("an address kept already") << qint64(0) << "Again" << "http://a.example/"
                                             << "This address is already one of your stations";
    // Editing B to the address of A would make a double just as adding it again would.
    QTest::newRow("edit to another's address") << qint64(-2) << "B" << "http://a.example/"
                                               << "This address is already one of your stations";
    // The form can still be open on a station that has been removed. Saving it must not bring the
    // station back or add it under a new id.
    QTest::newRow("a station since removed") << qint64(-7) << "Gone" << "http://c.example/"
                                             << "This station is no longer in your list";
}

void OwnStationsTest::saveRefusesWithoutTrying()
{
    QFETCH(qint64, id);
    QFETCH(QString, name);
    QFETCH(QString, url);
    QFETCH(QString, error);
    OwnStations stations(m_dir->filePath("own.json"));
    QVERIFY(stations.add("A", "http://a.example/"));
    QVERIFY(stations.add("B", "http://b.example/"));
    // Compared as a whole afterwards, so a changed name, address or order would show as well as a
    // changed count.
    const QList<OwnStation> before = stations.stations();
    auto controller = makeController(&stations);
    QVERIFY(!QCoro::waitFor(controller->saveStation(id, name, url)));
    QCOMPARE(controller->error(), error);
    QCOMPARE(stations.stations(), before);
    QVERIFY(m_tried.isEmpty());
}

void OwnStationsTest::aRenameIsNotTriedAgain()
{
    OwnStations stations(m_dir->filePath("own.json"));
    QVERIFY(stations.add("Old", "http://a.example/"));
    auto controller = makeController(&stations);
    // With this error waiting, a rename that did try the stream would fail, so the save below
    // succeeds only if the try is left out.
    m_probeError = QStringLiteral("the stream is down today"); // would refuse a try
    QVERIFY(QCoro::waitFor(controller->saveStation(-1, "New", "http://a.example/")));
    QCOMPARE(stations.find(-1)->name, "New");
    QVERIFY(m_tried.isEmpty());
    // A new address is tried, and refused here: the station stays as it was.
    QVERIFY(!QCoro::waitFor(controller->saveStation(-1, "New", "http://b.example/")));
    // The address is replaced only once the new one has played, so a failed edit leaves a station
    // that still works.
    QCOMPARE(stations.find(-1)->url, "http://a.example/");
}

// The try here would succeed in the end. What is tested is that its result no longer counts once
// the form has been closed.
void OwnStationsTest::aClosedFormDropsTheTryUnderWay()
{
    OwnStations stations(m_dir->filePath("own.json"));
    auto controller = makeController(&stations);
    // Must be on before the request, or the try could finish before cancel() is called.
    m_holdProbe = true;
    controller->requestSaveStation(0, "Slow", "http://slow.example/");
    QVERIFY(controller->busy());
    controller->cancel();
    // Checked at once, while the player is still waiting: the form is free again without the try
    // having ended.
    QVERIFY(!controller->busy());
    m_holdProbe = false;
    // The log ends with the line for the opened source and the one for the stop. Waiting for both
    // also makes sure that a late result has had its chance to add a station before the count is
    // checked.
    QTRY_COMPARE(m_tried.size(), 2); // the try ran to its end and closed its stream
    QCOMPARE(stations.count(), 0);
    QCOMPARE(controller->error(), "");
}

void OwnStationsTest::exportedAndImportedBackGivesTheSameEntries()
{
    OwnStations stations(m_dir->filePath("own.json"));
    QVERIFY(stations.add("Night Owl", "http://a.example/owl"));
    QVERIFY(stations.add("Ünïcode", "https://b.example/u"));
    auto controller = makeController(&stations, {favorite(7, "Catalogue Seven", "http://c.example/7")});
    const QString file = m_dir->filePath("out.m3u");
    // One favourite and two own stations make three. The message has the file's name without its
    // folder.
    QCOMPARE(controller->exportTo(file), "Exported 3 stations to out.m3u");
    QCOMPARE(readAll(file), QByteArray("#EXTM3U\n#EXTINF:-1,Catalogue Seven\nhttp://c.example/7\n"
                                       "#EXTINF:-1,Night Owl\nhttp://a.example/owl\n"
                                       "#EXTINF:-1,Ünïcode\nhttps://b.example/u\n"));

    // Into a fresh list: the own stations come back as they were; the
    // favourite, still a favourite, is not taken twice.
    OwnStations fresh(m_dir->filePath("fresh.json"));
    auto other = makeController(&fresh, {favorite(7, "Catalogue Seven", "http://c.example/7")});
    // Three entries are read: the favourite's address is found among the favourites, and the other
    // two are new. Their ids follow the order in the file.
    QCOMPARE(other->importFrom(file), "Imported 2 stations; 1 was already in your lists");
    QCOMPARE(fresh.stations(),
        (QList<OwnStation>{{-1, "Night Owl", "http://a.example/owl"}, {-2, "Ünïcode", "https://b.example/u"}}));
    // Imported again: nothing doubles.
    QCOMPARE(other->importFrom(file), "Imported 0 stations; 3 were already in your lists");
    QCOMPARE(fresh.count(), 2);
    // Neither way opens a stream: a long playlist would otherwise mean a try for every entry.
    QVERIFY(m_tried.isEmpty());

    // The fixed part of the message is 31 characters long; what comes after it is not compared.
    QCOMPARE(controller->exportTo(m_dir->filePath("no/such/folder/out.m3u")).left(31), "The playlist could not be saved");
}

void OwnStationsTest::importReportsWhatItLeftOut()
{
    OwnStations stations(m_dir->filePath("own.json"));
    auto controller = makeController(&stations);
    const QString file = m_dir->filePath("mixed.m3u");
    // Two of the three entries are left out, the file and the rtsp address. The name "Song" goes
    // with the file and must not end up on "Live".
    writeAll(file, "#EXTM3U\n#EXTINF:-1,Song\nfile:///music/song.mp3\n#EXTINF:-1,Live\nhttp://a.example/live\n"
                   "rtsp://a.example/cam\n");
    QCOMPARE(controller->importFrom(file),
        "Imported 1 station; 2 entries left out (not web addresses), the first: file:///music/song.mp3");
    QCOMPARE(stations.stations(), (QList<OwnStation>{{-1, "Live", "http://a.example/live"}}));

    // Beyond the cap, the rest of the file is said to be unread, not to be
    // addresses of another kind.
    QByteArray many = "#EXTM3U\n";
    // Five more than are read. Of the 1000 that are, 500 fill the empty list and the other 500 do
    // not fit; the last five are only covered by the message about the first 1000.
    for (int i = 0; i < M3uPlaylist::MaxEntries + 5; ++i)
        many += "http://many.example/" + QByteArray::number(i) + "\n";
    writeAll(file, many);
    // A list of its own, so that the cap is counted from nothing and the small list is left for
    // the checks below.
    OwnStations big(m_dir->filePath("big.json"));
    auto bigController = makeController(&big);
    QCOMPARE(bigController->importFrom(file),
        "Imported 500 stations; 500 did not fit: your list is full; only the first 1000 entries were read");

    // The same address with its host in other letters' case is not taken twice.
    writeAll(file, "http://A.EXAMPLE/live\nHTTP://a.example/./live\n");
    // Both lines are the "Live" address written differently: capitals in the host in one, capitals
    // in the scheme and a "./" step in the path in the other. Addresses are compared in a
    // normalized form.
    QCOMPARE(controller->importFrom(file), "Imported 0 stations; 2 were already in your lists");

    writeAll(file, "#EXTM3U\n# nothing here\n");
    QCOMPARE(controller->importFrom(file), "This playlist has no stations");
    // One byte over the limit. Read as a playlist this would be a single comment line, so the
    // message proves that the size is checked first.
    writeAll(file, QByteArray(M3uPlaylist::MaxBytes + 1, '#'));
    QCOMPARE(controller->importFrom(file), "This file is too large to be a playlist");
    // Cut at 31 characters like the message for saving, which here falls just before the final d
    // of "opened".
    QCOMPARE(controller->importFrom(m_dir->filePath("missing.m3u")).left(31), "The playlist could not be opene");
    // None of the failed or repeated imports changed the list.
    QCOMPARE(stations.count(), 1);
}

// An application object without a GUI is enough: the timers and awaited tasks need its event loop,
// but nothing here draws.
QTEST_GUILESS_MAIN(OwnStationsTest)
#include "tst_ownstations.moc"
