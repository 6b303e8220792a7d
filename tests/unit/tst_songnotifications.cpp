#include "app/providerscope.h"
#include "desktop/linux/freedesktopnotifier.h"
#include "desktop/songnotifications.h"
#include "fakeplayer.h"
#include "privatebus.h"

#include <QDBusArgument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <atomic>

namespace {

// Keeps what would have been shown.
class FakeNotifier : public DesktopNotifier
{
public:
    QList<DesktopNotice> shown;
    void show(const DesktopNotice &notice) override { shown.append(notice); }
    [[nodiscard]] QStringList summaries() const
    {
        QStringList texts;
        for (const DesktopNotice &notice : shown)
            texts << notice.summary;
        return texts;
    }
};

RadioStation station(qint64 id, const QString &name)
{
    RadioStation made;
    made.stationId = id;
    made.stationName = name;
    made.url = QStringLiteral("http://127.0.0.1:9/%1").arg(id);
    return made;
}

// An empty artist leaves the field unset instead of setting it to an empty text, so the rows
// without an artist exercise a song that has none.
RadioMetadata song(qint64 stationId, const QString &title, const QString &artist = {})
{
    RadioMetadata made;
    made.stationId = stationId;
    made.title = title;
    if (!artist.isEmpty())
        made.artist = artist;
    return made;
}

const QString Service = "org.freedesktop.Notifications";
const QString Path = "/org/freedesktop/Notifications";

// The notification server's view of one Notify call.
struct Notify
{
    // Zero is how the protocol says that nothing is replaced, so a first notice must carry it.
    uint replacesId = 0;
    QString appIcon;
    QString summary;
    QString body;
    QVariantMap hints;
};

// Reads the arguments by their place in the Notify signature: 1 is the id to replace, 2 the icon,
// 3 the summary, 4 the body and 6 the hints. Places 0, 5 and 7 are not looked at.
Notify notifyOf(const BusStandIn::Call &call)
{
    const QVariantList &a = call.arguments;
    QVariantMap hints;
    // The map of hints arrives still in its wire form, so it has to be streamed out of the
    // QDBusArgument before it can be searched by key.
    a.value(6).value<QDBusArgument>() >> hints;
    return {a.value(1).toUInt(), a.value(2).toString(), a.value(3).toString(), a.value(4).toString(), hints};
}

// The image-data hint's (iiibiiay) as the server reads it.
struct Picture
{
    // The stride is the number of bytes from one row to the next, which may be more than width
    // times channels.
    int width = 0, height = 0, stride = 0, bits = 0, channels = 0;
    bool alpha = false;
    QByteArray pixels;
};

// Unpacks the structure field by field. A QDBusArgument can only be read in the order it was
// written, so the chain below must follow the signature exactly: alpha comes fourth, ahead of bits
// and channels, although the struct above lists it apart.
Picture pictureOf(const QVariant &hint)
{
    Picture p;
    const QDBusArgument argument = hint.value<QDBusArgument>();
    argument.beginStructure();
    argument >> p.width >> p.height >> p.stride >> p.alpha >> p.bits >> p.channels >> p.pixels;
    argument.endStructure();
    return p;
}

} // namespace

class SongNotificationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void noticeNamesTheSongAndStation_data();
    void noticeNamesTheSongAndStation();
    void onlyNewSongsWhileTheWindowIsElsewhere_data();
    void onlyNewSongsWhileTheWindowIsElsewhere();
    void thePictureIsTheCurrentStations();
    void notificationServerGetsOneReplacedNotice();
    void quickSongsNeverStack();
    void playerDrivesNotificationsOnTheBus();

private:
    std::unique_ptr<BusStandIn> notificationServer();
    std::unique_ptr<PrivateBus> m_bus;
    // Counted up for servers and apps alike, so no two connections made by these tests share a
    // name.
    int m_connections = 0;
};

void SongNotificationsTest::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->isUp(), "dbus-daemon did not start");
}

std::unique_ptr<BusStandIn> SongNotificationsTest::notificationServer()
{
    auto server
        = std::make_unique<BusStandIn>(m_bus->connect(QStringLiteral("server%1").arg(++m_connections)), Service, Path);
    // Numbers as a server gives them: a new one for a new notice, the same
    // for one that replaces another.
    auto next = std::make_shared<std::atomic<uint>>(100);
    // The counter is held by a shared pointer because the answer outlives this method. It starts
    // at 100 and is raised before use, so the first new notice gets 101; a call that replaces 101
    // gets 101 back and leaves the counter alone. The tests below rely on that number.
    server->answer("Notify", [next](const QDBusMessage &call) {
        const uint replaces = call.arguments().value(1).toUInt();
        return QVariantList{replaces ? replaces : uint(++*next)};
    });
    return server;
}

void SongNotificationsTest::noticeNamesTheSongAndStation_data()
{
    QTest::addColumn<QString>("stationName");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("artist");
    QTest::addColumn<QString>("summary"); // empty: no notice
    QTest::addColumn<QString>("body");

    QTest::newRow("artist and title") << "Jazz FM"
                                      << "So What"
                                      << "Miles Davis"
                                      << "Miles Davis \u2013 So What"
                                      << "Jazz FM";
    QTest::newRow("title alone") << "Jazz FM"
                                 << "News at Nine"
                                 << ""
                                 << "News at Nine"
                                 << "Jazz FM";
    // An artist alone is not enough: without a title there is no notice at all.
    QTest::newRow("no title is no song") << "Jazz FM"
                                         << ""
                                         << "Miles Davis"
                                         << ""
                                         << "";
    // The notice carries the texts raw. Escaping for the bus happens later, in the notifier, and
    // is checked with the server's view further down; escaping here as well would show the
    // listener the entities.
    QTest::newRow("markup stays text") << "<b>Rock</b> & Roll"
                                       << "<img src=\"file:///etc/passwd\">"
                                       << ""
                                       << "<img src=\"file:///etc/passwd\">"
                                       << "<b>Rock</b> & Roll";
    // A run of breaks, controls and spaces ends as one space, and the ends are trimmed: the bell
    // and the space after it in the title give a single space, and the direction mark after the
    // station's name is gone.
    QTest::newRow("breaks and controls are spaces") << "Jazz\nFM\u202e"
                                                    << "Line one\nline\u0007 two"
                                                    << " A\tB "
                                                    << "A B \u2013 Line one line two"
                                                    << "Jazz FM";
    // The limit counts the ellipsis too, so a text that is too long keeps one character less than
    // SongLimit and ends in U+2026.
    QTest::newRow("long song cut") << "Jazz FM" << QString(5000, u'x') << ""
                                   << QString(SongNotifications::SongLimit - 1, u'x') + QChar(0x2026) << "Jazz FM";
    QTest::newRow("long station cut") << QString(500, u's') << "Song"
                                      << ""
                                      << "Song" << QString(SongNotifications::StationLimit - 1, u's') + QChar(0x2026);
}

void SongNotificationsTest::noticeNamesTheSongAndStation()
{
    QFETCH(QString, stationName);
    QFETCH(QString, title);
    QFETCH(QString, artist);
    QFETCH(QString, summary);
    QFETCH(QString, body);
    // Station and song carry the same id, as they do for a record that belongs to the station
    // playing.
    const std::optional<DesktopNotice> notice
        = SongNotifications::noticeFor(station(7, stationName), song(7, title, artist));
    // An empty expected summary stands for no notice, so this has to be settled before the
    // optional is read.
    QCOMPARE(notice.has_value(), !summary.isEmpty());
    if (!notice)
        return;
    QCOMPARE(notice->summary, summary);
    QCOMPARE(notice->body, body);
}

void SongNotificationsTest::onlyNewSongsWhileTheWindowIsElsewhere_data()
{
    // Each step: "song <station> <title>", "active", "background", "on",
    // "off", "reconnecting", "back", "paused", "playing", "none <station>"
    // (no record yet).
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("each new song once") << QStringList{"song 1 A", "song 1 A", "song 1 B", "song 1 B"}
                                        << QStringList{"A", "B"};
    // A song first seen while the window is active counts as known. The second A is therefore
    // silent after the window goes to the background, and only B is new.
    QTest::newRow("none while the window is active")
        << QStringList{"active", "song 1 A", "background", "song 1 A", "song 1 B"} << QStringList{"B"};
    // Turning the setting on does not announce the song that is already playing; A was taken in
    // while it was off.
    QTest::newRow("none with the setting off")
        << QStringList{"off", "song 1 A", "on", "song 1 A", "song 1 B"} << QStringList{"B"};
    // Neither the missing record during the reconnect nor the title's return makes A new again, so
    // the three songs give one notice.
    QTest::newRow("none for the title back after a reconnect")
        << QStringList{"song 1 A", "reconnecting", "none 1", "song 1 A", "back", "song 1 A"} << QStringList{"A"};
    QTest::newRow("none while paused") << QStringList{"paused", "song 1 A", "playing", "song 1 B"} << QStringList{"B"};
    // The step "stale 2 A" plays station 2 with a record that still carries station 1's id. It
    // must neither be announced nor use up the title, because the real record of station 2 is then
    // expected to give the second A.
    QTest::newRow("a record left from the station before says nothing")
        << QStringList{"song 1 A", "stale 2 A", "song 2 A"} << QStringList{"A", "A"};
    QTest::newRow("the same title on another station is new")
        << QStringList{"song 1 A", "song 2 A"} << QStringList{"A", "A"};
}

void SongNotificationsTest::onlyNewSongsWhileTheWindowIsElsewhere()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, shown);
    auto notifier = std::make_unique<FakeNotifier>();
    // The pointer is taken before ownership moves into SongNotifications. It stays good only while
    // that object lives, which here is to the end of the test.
    FakeNotifier *fake = notifier.get();
    bool active = false;
    // The window's state is asked through a reference to the local flag, so a step can change it
    // without telling the object.
    SongNotifications songs(std::move(notifier), [&active] { return active; });
    songs.setEnabled(true);
    // Steps that change these two only store them. They reach follow() with the next call, at the
    // latest the one that closes the step, provided a station is current by then; "paused" as a
    // first step is passed on with the song after it.
    bool sounding = true;
    bool reconnecting = false;
    std::optional<RadioStation> current;
    for (const QString &step : steps) {
        // Words are split at single spaces, so a title in a step must be one word.
        const QStringList words = step.split(' ');
        const QString &what = words[0];
        if (what == "active" || what == "background") {
            active = what == "active";
        } else if (what == "on" || what == "off") {
            songs.setEnabled(what == "on");
        } else if (what == "reconnecting" || what == "back") {
            reconnecting = what == "reconnecting";
        } else if (what == "paused" || what == "playing") {
            sounding = what == "playing";
        } else {
            // A step that names a station has its id as second word. The title is read only for
            // "song" and "stale", since "none" has no third word.
            const qint64 id = words[1].toLongLong();
            const RadioStation now = station(id, QStringLiteral("Station %1").arg(id));
            // Needs a station from an earlier step, whose id goes into the record.
            if (what == "stale") {
                // The new station plays; the record is still the old one's.
                songs.follow(now, song(current->id(), words[2]), sounding, reconnecting);
                current = now;
                continue;
            }
            current = now;
            songs.follow(
                now, what == "song" ? std::optional(song(id, words[2])) : std::nullopt, sounding, reconnecting);
        }
        // A change of the player that is no new song (a volume step) says nothing.
        if (current)
            songs.follow(current, std::nullopt, sounding, reconnecting);
    }
    QCOMPARE(fake->summaries(), shown);
}

// The station's picture comes with its notices, and one fetched for a station
// no longer playing is not used for the next.
void SongNotificationsTest::thePictureIsTheCurrentStations()
{
    auto notifier = std::make_unique<FakeNotifier>();
    FakeNotifier *fake = notifier.get();
    QList<qint64> asked;
    // The picture source never suspends, so its task is finished when the call returns and the
    // checks below need no waiting. It takes the station by value, which gives the coroutine a
    // copy of its own.
    SongNotifications songs(
        std::move(notifier), [] { return false; },
        [&asked](RadioStation s) -> QCoro::Task<QImage> {
            asked << s.id();
            QImage picture(16, 16, QImage::Format_RGB32);
            picture.fill(s.id() == 1 ? Qt::red : Qt::blue);
            co_return picture;
        });
    // The setting starts off, so this station is followed without asking for its picture or
    // showing A.
    songs.follow(station(1, "One"), song(1, "A"), true, false);
    QVERIFY2(asked.isEmpty(), "nothing fetched while the setting is off");
    // Turning the setting on fetches the picture for the station already being followed, without
    // waiting for its next song.
    songs.setEnabled(true);
    QCOMPARE(asked, QList<qint64>{1});
    // B is a new song on the same station and must not fetch again; C brings station 2 and the
    // second request. With A silent, two notices remain: B in red and C in blue.
    songs.follow(station(1, "One"), song(1, "B"), true, false);
    songs.follow(station(2, "Two"), song(2, "C"), true, false);
    QCOMPARE(asked, (QList<qint64>{1, 2}));
    QCOMPARE(fake->shown.size(), 2);
    QCOMPARE(fake->shown[0].picture.pixelColor(0, 0), QColor(Qt::red));
    QCOMPARE(fake->shown[1].picture.pixelColor(0, 0), QColor(Qt::blue));
}

// What the server receives: the song, the station with its markup escaped,
// no sound, the picture as pixels (never a path), and the second notice in
// place of the first.
void SongNotificationsTest::notificationServerGetsOneReplacedNotice()
{
    std::unique_ptr<BusStandIn> server = notificationServer();
    QVERIFY(server->isRegistered());
    FreedesktopNotifier notifier(m_bus->connect(QStringLiteral("app%1").arg(++m_connections)));
    QImage picture(300, 150, QImage::Format_ARGB32);
    picture.fill(QColor(10, 20, 30, 255));
    notifier.show({"Miles Davis \u2013 So What", "<b>Jazz</b> & Blues", picture});
    // The first answer has to be in before the second notice is shown, since the id to replace
    // comes from it.
    QTRY_COMPARE(notifier.lastId(), 101u);
    notifier.show({"Next Song", "<b>Jazz</b> & Blues", {}});
    QTRY_COMPARE(server->callsTo("Notify").size(), 2);

    const Notify first = notifyOf(server->callsTo("Notify")[0]);
    QCOMPARE(first.replacesId, 0u);
    QCOMPARE(first.summary, "Miles Davis \u2013 So What");
    QCOMPARE(first.body, "&lt;b&gt;Jazz&lt;/b&gt; &amp; Blues");
    QCOMPARE(first.appIcon, "app.tavuro.Radio");
    QCOMPARE(first.hints.value("suppress-sound").toBool(), true);
    QCOMPARE(first.hints.value("desktop-entry").toString(), "app.tavuro.Radio");
    QVERIFY(!first.hints.contains("image-path"));
    QVERIFY(!first.hints.contains("sound-file"));
    const Picture image = pictureOf(first.hints.value("image-data"));
    // The picture is shrunk to fit 128 pixels with its proportions kept: 300 by 150 becomes 128 by
    // 64.
    QCOMPARE(image.width, 128);
    QCOMPARE(image.height, 64);
    QCOMPARE(image.channels, 4);
    QCOMPARE(image.bits, 8);
    QVERIFY(image.alpha);
    QCOMPARE(image.pixels.size(), qsizetype(image.stride) * image.height);
    // The colour was red 10, green 20, blue 30. An ARGB32 image lies in memory as blue, green,
    // red, alpha on little-endian machines, so sending its bytes unconverted would put 30 first.
    QCOMPARE(quint8(image.pixels[0]), quint8(10)); // red first: RGBA bytes
    QCOMPARE(quint8(image.pixels[2]), quint8(30));

    const Notify second = notifyOf(server->callsTo("Notify")[1]);
    QCOMPARE(second.replacesId, 101u);
    QCOMPARE(second.summary, "Next Song");
    // A notice without a picture must leave the hint out, not repeat the picture of the notice it
    // replaces.
    QVERIFY(!second.hints.contains("image-data"));
    QTRY_COMPARE(notifier.lastId(), 101u);
}

// Songs that come while the server has not answered yet: only the newest
// follows, and it replaces the first rather than standing beside it.
void SongNotificationsTest::quickSongsNeverStack()
{
    std::unique_ptr<BusStandIn> server = notificationServer();
    // With answers held back, the notifier does not know the first notice's id, which is the state
    // in which a second call would open a second notice.
    server->setHoldingAnswers(true);
    FreedesktopNotifier notifier(m_bus->connect(QStringLiteral("app%1").arg(++m_connections)));
    QSignalSpy failed(&notifier, &DesktopNotifier::failed);
    notifier.show({"One", "Station", {}});
    // Makes sure "One" is already on the bus, so the two that follow find a call waiting for its
    // answer.
    QTRY_COMPARE(server->callsTo("Notify").size(), 1);
    notifier.show({"Two", "Station", {}});
    notifier.show({"Three", "Station", {}});
    // Holding is ended before the held call is answered, so the Notify that this answer sets off
    // is itself answered.
    server->setHoldingAnswers(false);
    server->answerHeld();
    QTRY_COMPARE(server->callsTo("Notify").size(), 2);
    const Notify last = notifyOf(server->callsTo("Notify")[1]);
    QCOMPARE(last.summary, "Three");
    QCOMPARE(last.replacesId, 101u);
    QTRY_COMPARE(notifier.lastId(), 101u);
    // Checked again after the last answer: "Two" was overtaken by "Three" while waiting and must
    // not be sent late.
    QCOMPARE(server->callsTo("Notify").size(), 2);
    QCOMPARE(failed.size(), 0);
}

// The real player controller and settings, through the composition root, to
// the notification server on the bus: one notice per new title (server
// record or stream title), replaced; none while the window is active or
// with the setting off.
void SongNotificationsTest::playerDrivesNotificationsOnTheBus()
{
    std::unique_ptr<BusStandIn> server = notificationServer();
    QTemporaryDir dir;
    bool windowActive = false;
    // Declared before the scope, which is given a pointer to it, so it is destroyed after the
    // scope.
    SongNotifications songs(
        std::make_unique<FreedesktopNotifier>(m_bus->connect(QStringLiteral("app%1").arg(++m_connections))),
        [&windowActive] { return windowActive; });
    // Passed to the factory below and captured by reference in the title helper, which therefore
    // uses the player as it is at the time of each call.
    FakePlayer *player = nullptr;
    ProviderScope scope(ApiConfig("http://127.0.0.1:9"),
        {.preferencesPath = dir.filePath("preferences.json"), .songNotifications = &songs, .makePlayer = playingFakePlayers(player)});
    PlayerNotifier *notifier = scope.playerProvider.read();
    SettingsService *settings = scope.settingsServiceProvider.read();
    // The stored settings are read first, so the check after this sees the default and not a state
    // from before loading.
    QCoro::waitFor(settings->init());
    QVERIFY2(!songs.isEnabled(), "off by default");
    const auto notices = [&] { return server->callsTo("Notify"); };
    // Sends a stream title and waits until the player's state shows it. Without the wait, a change
    // of the window flag or the setting could overtake the title it is meant to come after.
    const auto title = [&](const QString &text) {
        Q_EMIT player->streamTitleChanged(text);
        QTRY_COMPARE(notifier->state().metadataValue().nowPlayingText(), text);
    };

    const RadioStation own = station(-3, "My <i>Own</i>"); // the stream's titles only
    QCoro::waitFor(notifier->play(own));
    QTRY_COMPARE(notifier->state().playbackState, PlaybackState::playing);
    // Arrives with the setting still off, so it gives no notice; "Second" is the first that does.
    title("Artist - First");
    QCoro::waitFor(settings->set("songNotifications", true));
    QTRY_VERIFY(songs.isEnabled());
    title("Artist - Second");
    QTRY_COMPARE(notices().size(), 1);
    // The stream sends one text with a hyphen. It is split into artist and title and joined again
    // with an en dash.
    QCOMPARE(notifyOf(notices()[0]).summary, "Artist \u2013 Second");
    QCOMPARE(notifyOf(notices()[0]).body, "My &lt;i&gt;Own&lt;/i&gt;");

    title("Artist - Third");
    QTRY_COMPARE(notices().size(), 2);
    QCOMPARE(notifyOf(notices()[1]).replacesId, 101u);

    // "Fourth" is taken in while the window is active and stays silent, so the third notice must
    // be "Fifth".
    windowActive = true;
    title("Artist - Fourth");
    windowActive = false;
    title("Artist - Fifth");
    QTRY_COMPARE(notices().size(), 3);
    QCOMPARE(notifyOf(notices()[2]).summary, "Artist \u2013 Fifth");
    // Still 101, because the server hands back the id of a notice that is replaced.
    QCOMPARE(notifyOf(notices()[2]).replacesId, 101u);

    QCoro::waitFor(settings->set("songNotifications", false));
    QTRY_VERIFY(!songs.isEnabled());
    title("Artist - Sixth");
    QCoro::waitFor(settings->set("songNotifications", true));
    QTRY_VERIFY(songs.isEnabled());
    title("Artist - Seventh");
    // Seven titles give four notices: "First" and "Sixth" fell while the setting was off and
    // "Fourth" while the window was active.
    QTRY_COMPARE(notices().size(), 4);
    QCOMPARE(notifyOf(notices()[3]).summary, "Artist \u2013 Seventh");
    QCOMPARE(notices().size(), 4);
}

QTEST_MAIN(SongNotificationsTest)
#include "tst_songnotifications.moc"
