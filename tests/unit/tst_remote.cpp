// The link between the player's process and the window's: the player's side
// runs on a thread of its own here, as it would in its own process; the
// window's side is this test, let in as the process the player expects.
#include "app/providerscope.h"
#include "app/remoterecords.h"
#include "app/sharedobjects.h"
#include "app/windowscope.h"
#include "fakeplayer.h"
#include "ui/appbridge.h"
#include "core/keptview.h"
#include "localstate/settingstable.h"
#include "core/remotehost.h"
#include "core/remotelink.h"
#include "core/remotevalue.h"
#include "core/remotewire.h"
#include "desktop/linkplace.h"
#include "localstate/recentstations.h"
#include "playback/playerstate.h"

#include <QAbstractItemModelTester>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLocalSocket>
#include <QProcess>
#include <QtEndian>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QCoro/QCoroTask>

// Each member takes a different road over the link: a record property and a list property that
// share one notifier, a constant that has none, calls with a record or plain integers, and signals
// that carry either.
class Probe : public QObject
{
    Q_OBJECT
    Q_PROPERTY(PlayerState state READ state NOTIFY stateChanged)
    Q_PROPERTY(QVariantList choices READ choices NOTIFY stateChanged)
    Q_PROPERTY(QString fixed READ fixed CONSTANT)

public:
    [[nodiscard]] PlayerState state() const { return m_state; }
    [[nodiscard]] QVariantList choices() const { return m_choices; }
    [[nodiscard]] QString fixed() const { return QStringLiteral("fixed"); }

    // Both fields change before stateChanged goes out, so whoever reads on that signal finds the
    // new state and the new choices together. The signal said comes last; a test that has seen it
    // can take stateChanged as already delivered.
    Q_INVOKABLE void requestPlay(const RadioStation &station)
    {
        m_state = m_state.copyWith({.currentStation = station, .playbackState = PlaybackState::playing});
        // The same station goes in twice, once as a bare record and once by its name inside a map,
        // so the test can check a list that mixes both.
        m_choices = {QVariant::fromValue(station), QVariantMap{{QStringLiteral("name"), station.stationName}}};
        Q_EMIT stateChanged();
        Q_EMIT said(QStringLiteral("playing"), station);
    }
    // Returns nothing and gives the result as a signal, since a returned value would make the
    // class unfit to share. The test's add(2, 40) comes back as sum(42).
    Q_INVOKABLE void add(int a, int b) { Q_EMIT sum(a + b); }

Q_SIGNALS:
    void sum(int value);
    void stateChanged();
    void said(const QString &text, const RadioStation &station);

private:
    PlayerState m_state;
    QVariantList m_choices;
};

// A class whose call would have to wait for its answer: never shared.
class Answering : public QObject
{
    Q_OBJECT

public:
    // The int it returns is the whole point: it is what RemoteHost::share() has to turn down.
    Q_INVOKABLE int add(int a, int b) const { return a + b; }
};

// What the player's process holds: the host and the objects it shares.
class PlayerSide : public QObject
{
    Q_OBJECT

public:
    // The test fills path and folder before the object moves to its thread; start() reads them
    // there.
    QString path;
    QString folder;
    RemoteHost *host = nullptr;
    Probe *probe = nullptr;
    RecentStations *recent = nullptr;
    // What the window is given at its start.
    QString serverName;
    // Replaced by each expect(), so a test has to read it after the latest one. The test's thread
    // reads it without a lock, which works because the blocking call that wrote it has returned by
    // then.
    QByteArray secret;
    // One reason for each peer that ended, appended on the player's thread. A test takes its copy
    // through endedPeers(), never directly.
    QStringList ended;

    // Has to be invoked on the player's thread, so that the host, the probe and the list are
    // created there and belong to it. All three are children of this object and go when it is
    // deleted.
    Q_INVOKABLE void start()
    {
        host = new RemoteHost(&LinkPlace::peerProcess, this);
        // A peer that sends no hello has to be dropped well inside the five seconds waitForEnd()
        // allows.
        host->helloTimeout = std::chrono::milliseconds(300);
        probe = new Probe;
        probe->setParent(this);
        recent = new RecentStations(path, nullptr, this);
        // Everything is shared and handled before listen(), so no window can find a host that has
        // only part of its objects.
        QVERIFY(host->share("probe", probe, &Probe::staticMetaObject));
        QVERIFY(host->share("recent", recent, &RecentStations::staticMetaObject));
        // value(0) on an empty list yields an invalid variant, which toInt() reads as 0, so a
        // request without arguments is answered with 0 and not read out of bounds. A request with
        // 21 gives 42.
        host->handle("twice", [](const QVariantList &arguments) -> QCoro::Task<QVariant> {
            co_return arguments.value(0).toInt() * 2;
        });
        // With this object as the context the lambda runs on the player's thread, the one that
        // owns the list it appends to.
        connect(host, &RemoteHost::peerEnded, this, [this](const QString &reason) { ended.append(reason); });
        QVERIFY(host->listen(folder));
        serverName = host->serverName();
        expect();
    }
    // The next window is process `pid`, with a fresh secret.
    Q_INVOKABLE void expect(qint64 pid = QCoreApplication::applicationPid())
    {
        // By default the process let in is the one running the test, as both sides live in it.
        // Invoked by name without arguments, as onPlayer("expect") does, the method takes that
        // default.
        secret = RemoteHost::newSecret();
        host->expect(pid, secret);
    }
    // Lets a test push events from the player's thread, without an object or a signal behind them.
    Q_INVOKABLE void send(quint16 event, const QVariantList &arguments) { host->send(event, arguments); }
    Q_INVOKABLE bool connected() const { return host->isConnected(); }
    // Only the id and the name are set. Recording an id that is already in the list moves that
    // station to the top and adds no second row.
    Q_INVOKABLE void record(const QString &name, qint64 id)
    {
        RadioStation station;
        station.stationId = id;
        station.stationName = name;
        recent->record(station);
    }
    // Only the host goes; the probe and the list stay until this object is deleted. The methods
    // that use the host must not be called afterwards, as the pointer is null.
    Q_INVOKABLE void stop()
    {
        delete host;
        host = nullptr;
    }
};

// The player's process as the app has it: the whole scope, shared.
class ScopeSide : public QObject
{
    Q_OBJECT

public:
    QString preferences;
    QString folder;
    // Owns the objects the host shares, so it has to outlive the host; stop() takes them down in
    // that order.
    std::unique_ptr<ProviderScope> scope;
    RemoteHost *host = nullptr;
    QString serverName;
    QByteArray secret;

    // Runs on the player's thread, so the scope and its objects are made there. The preferences
    // path and the folder must be set before.
    Q_INVOKABLE void start()
    {
        scope = std::make_unique<ProviderScope>(ApiConfig(QStringLiteral("http://127.0.0.1:9")),
            ScopeOptions{.preferencesPath = preferences, .makePlayer = [] {
                // The fake answers a play with a playing and ready state whatever number its
                // script is given, so isPlaying can turn true in the window without any sound or
                // stream.
                auto player = std::make_unique<FakePlayer>();
                player->script = [](int) { return StreamPlayerState{.playing = true, .phase = ProcessingPhase::ready}; };
                player->reportOnPlay = true;
                return player;
            }});
        // Made after the scope, because sharing takes the objects from the scope's registry.
        host = new RemoteHost(&LinkPlace::peerProcess, this);
        // Every class the window reaches answers without a wait, and every
        // property travels.
        QVERIFY(SharedObjects::share(*host, scope->registry()));
        QVERIFY(host->listen(folder));
        serverName = host->serverName();
        expect();
    }
    // The next window, with a secret of its own.
    Q_INVOKABLE void expect()
    {
        secret = RemoteHost::newSecret();
        host->expect(QCoreApplication::applicationPid(), secret);
    }
    // Reads an object that lives on the player's thread, so tests call it through a blocking
    // invocation.
    [[nodiscard]] QVariantMap keptView() const { return scope->registry().reach<KeptView>("keptView")->view(); }
    [[nodiscard]] bool connected() const { return host->isConnected(); }
    // The host goes before the scope: it still refers to the scope's objects until it is deleted.
    Q_INVOKABLE void stop()
    {
        delete host;
        host = nullptr;
        scope.reset();
    }
};

// The player's whole scope on a thread of its own, as its own process would
// have it, for as long as the test holds it.
struct ScopeThread
{
    // The player has no parent, as an object with one cannot be moved to another thread. The start
    // is a blocking call, so the server's name and the secret are filled in once the constructor
    // returns.
    ScopeThread(const QTemporaryDir &dir, const QString &name)
        : player(new ScopeSide)
    {
        // The name becomes a folder of its own, such as scope/preferences.json beside
        // kept/preferences.json, so the tests that share the directory do not read each other's
        // preferences.
        player->preferences = dir.filePath(name + QStringLiteral("/preferences.json"));
        player->folder = dir.path();
        player->moveToThread(&thread);
        thread.start();
        QMetaObject::invokeMethod(player, "start", Qt::BlockingQueuedConnection);
    }
    ~ScopeThread()
    {
        // Stopping and deleting happen on the thread that owns the objects, and before quit():
        // once that event loop has ended, nothing would run a blocking call and the test would
        // wait forever.
        QMetaObject::invokeMethod(player, [this] { player->stop(); delete player; }, Qt::BlockingQueuedConnection);
        thread.quit();
        // A QThread must not be destroyed while it still runs, so the destructor waits for it to
        // finish before the member goes.
        thread.wait();
    }
    ScopeThread(const ScopeThread &) = delete;
    ScopeThread &operator=(const ScopeThread &) = delete;

    QThread thread;
    ScopeSide *player;
};

// Each test gets a new PlayerSide on m_thread, started in init() and deleted in cleanup(). The
// tests on the whole scope add a ScopeThread of their own and leave this player idle beside it.
class TestRemote : public QObject
{
    Q_OBJECT

private:
    QThread m_thread;
    // One directory serves the whole run, so files outlast the test that made them. That is why
    // init() puts the test's name into the path of the recent list.
    QTemporaryDir m_dir;
    PlayerSide *m_player = nullptr;

    // Gives every field the tests compare a value that is not its default, so a field lost on the
    // way shows up as a difference.
    static RadioStation station(qint64 id, const QString &name)
    {
        RadioStation made;
        made.stationId = id;
        made.stationName = name;
        made.url = QStringLiteral("http://127.0.0.1:1/") + name;
        made.tags = QStringLiteral("jazz,blues");
        return made;
    }

    // Blocks until the method has run, so what it changed can be read on the next line. Calling it
    // from the player's own thread would deadlock.
    void onPlayer(const char *method)
    {
        QMetaObject::invokeMethod(m_player, method, Qt::BlockingQueuedConnection);
    }

    // Uses the latest secret. After a window has been let in, onPlayer("expect") has to come
    // before the next call.
    bool openLink(RemoteLink &link)
    {
        return link.open(m_player->serverName, m_player->secret, std::chrono::seconds(5));
    }

    // Copies the list while the player's thread is inside the call, so it cannot be appended to at
    // the same time.
    [[nodiscard]] QStringList endedPeers()
    {
        QStringList ended;
        QMetaObject::invokeMethod(m_player, [&] { ended = m_player->ended; }, Qt::BlockingQueuedConnection);
        return ended;
    }

    [[nodiscard]] bool playerConnected()
    {
        bool connected = false;
        QMetaObject::invokeMethod(m_player, [&] { connected = m_player->connected(); }, Qt::BlockingQueuedConnection);
        return connected;
    }

    // A peer that speaks the link's frames itself; let in with its hello
    // when `hello` holds the secret.
    std::unique_ptr<QLocalSocket> rawPeer(const QByteArray &hello)
    {
        auto socket = std::make_unique<QLocalSocket>();
        socket->connectToServer(m_player->serverName);
        // Gives null when no connection is made, so callers check the pointer before they use it.
        if (!socket->waitForConnected(5000))
            return nullptr;
        // A null array means a peer that stays silent. An empty one that is not null would still
        // be sent as a hello.
        if (!hello.isNull()) {
            socket->write(RemoteWire::frame(RemoteWire::message([&](QDataStream &out) {
                out << quint8(RemoteWire::Kind::Hello) << hello;
            })));
            // write() only buffers, and the test may not run an event loop for some time, so the
            // bytes are pushed out here.
            socket->flush();
        }
        return socket;
    }

    // Waits for the player to end the peer, gathering what it sent.
    static bool waitForEnd(QLocalSocket &socket, QByteArray *received = nullptr)
    {
        // Reads in steps of at most 50 ms until the socket closes or five seconds have passed. The
        // loop ends on the state, not on silence, so a slow player is not taken for one that has
        // ended the peer.
        QDeadlineTimer deadline(5000);
        while (socket.state() != QLocalSocket::UnconnectedState && !deadline.hasExpired()) {
            const QByteArray bytes = socket.readAll();
            if (received)
                *received += bytes;
            socket.waitForReadyRead(50);
        }
        // Bytes can arrive together with the disconnection, after the loop's last read; without
        // this they would be missed and a test for no bytes could pass wrongly.
        if (received)
            *received += socket.readAll();
        return socket.state() == QLocalSocket::UnconnectedState;
    }

    static bool playerConnected(ScopeSide *player)
    {
        bool connected = false;
        QMetaObject::invokeMethod(player, [&] { connected = player->connected(); }, Qt::BlockingQueuedConnection);
        return connected;
    }

private Q_SLOTS:
    // The record types are registered before any object is shared or link opened. The player's
    // fields are filled while it still belongs to this thread, and only then is it moved.
    void init()
    {
        RemoteRecords::registerAll();
        m_player = new PlayerSide;
        // The rows of a data-driven test share the function's name, and with it this file.
        m_player->path = m_dir.filePath(QStringLiteral("recent-%1.json").arg(QTest::currentTestFunction()));
        m_player->folder = m_dir.path();
        m_player->moveToThread(&m_thread);
        m_thread.start();
        onPlayer("start");
    }

    void cleanup()
    {
        // The player is deleted on its own thread while that thread's event loop still runs, and
        // its children go with it. The thread then stops and is started again by the next init().
        QMetaObject::invokeMethod(m_player, [this] { delete m_player; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void propertiesSignalsAndCallsReachTheMirror()
    {
        RemoteLink link;
        QVERIFY(openLink(link));
        QObject *probe = link.object("probe", &Probe::staticMetaObject);
        QVERIFY(probe);
        // Read right after open() with no wait, so the first values have to be there by the time
        // the link hands out the object.
        QCOMPARE(probe->property("fixed").toString(), QStringLiteral("fixed"));
        QVERIFY(!probe->property("state").value<PlayerState>().hasStation());

        // The mirror is handed out as a plain QObject, so its signals are named by signature
        // strings and the spies are checked for having found them.
        QSignalSpy changed(probe, SIGNAL(stateChanged()));
        QSignalSpy said(probe, SIGNAL(said(QString, RadioStation)));
        QVERIFY(changed.isValid() && said.isValid());
        // A call with a record crosses, and the record comes back whole in
        // the property its signal notifies and in the signal's arguments.
        const RadioStation sent = station(42, QStringLiteral("Jazz \u00e9t\u00e9"));
        QVERIFY(QMetaObject::invokeMethod(probe, "requestPlay", Q_ARG(RadioStation, sent)));
        // Waiting for said is enough: the player emits stateChanged before it, and the next line
        // counts that one without a wait of its own, which also checks that the order is kept.
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(changed.size(), 1);
        const PlayerState state = probe->property("state").value<PlayerState>();
        QCOMPARE(state.playbackState, PlaybackState::playing);
        QCOMPARE(state.station().stationName, sent.stationName);
        QCOMPARE(state.station().tagList(), sent.tagList());
        QCOMPARE(state.station().url, sent.url);
        QCOMPARE(said.at(0).at(0).toString(), QStringLiteral("playing"));
        QCOMPARE(said.at(0).at(1).value<RadioStation>().id(), 42);
        // Records inside lists and maps travel too.
        const QVariantList choices = probe->property("choices").toList();
        QCOMPARE(choices.size(), 2);
        QCOMPARE(choices.at(0).value<RadioStation>().stationName, sent.stationName);
        QCOMPARE(choices.at(1).toMap().value(QStringLiteral("name")).toString(), sent.stationName);

        // A call returns at once; its outcome comes as a signal.
        QSignalSpy sum(probe, SIGNAL(sum(int)));
        QVERIFY(QMetaObject::invokeMethod(probe, "add", Q_ARG(int, 2), Q_ARG(int, 40)));
        QTRY_COMPARE(sum.size(), 1);
        QCOMPARE(sum.at(0).at(0).toInt(), 42);

        // A request answers later, through a coroutine.
        QCOMPARE(QCoro::waitFor(link.request("twice", {21})).toInt(), 42);
    }

    void aClassThatWouldMakeTheWindowWaitIsNotShared()
    {
        // This host never listens, so it gets no function for looking up the peer's process.
        RemoteHost host({});
        Answering answering;
        QVERIFY(!host.share("answering", &answering, &Answering::staticMetaObject));
    }

    void aModelsRowsFollowThePlayers()
    {
        // The first station is recorded before the link opens and has to come with the model's
        // initial rows; the second is recorded afterwards and has to come as a live change.
        QMetaObject::invokeMethod(m_player, [this] { m_player->record(QStringLiteral("First"), 1); },
            Qt::BlockingQueuedConnection);
        RemoteLink link;
        QVERIFY(openLink(link));
        auto *recent = qobject_cast<QAbstractItemModel *>(link.object("recent", &RecentStations::staticMetaObject));
        QVERIFY(recent);
        // Checks the mirror at every model signal it emits, so rows that change without the proper
        // announcements fail the test even when the final contents are right.
        QAbstractItemModelTester tester(recent, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(recent->rowCount(), 1);
        QCOMPARE(recent->property("count").toInt(), 1);
        const int nameRole = recent->roleNames().key("name");
        QCOMPARE(recent->data(recent->index(0, 0), nameRole).toString(), QStringLiteral("First"));

        QSignalSpy counted(recent, SIGNAL(countChanged()));
        QMetaObject::invokeMethod(m_player, [this] { m_player->record(QStringLiteral("Second"), 2); },
            Qt::BlockingQueuedConnection);
        QTRY_COMPARE(recent->rowCount(), 2);
        // The property's signal may come after the rows, so the count is read only once
        // countChanged has been seen.
        QTRY_VERIFY(!counted.isEmpty());
        QCOMPARE(recent->data(recent->index(0, 0), nameRole).toString(), QStringLiteral("Second"));
        QCOMPARE(recent->property("count").toInt(), 2);
        // The second played again moves first: a move, or a removal and an insertion.
        QMetaObject::invokeMethod(m_player, [this] { m_player->record(QStringLiteral("First"), 1); },
            Qt::BlockingQueuedConnection);
        // Waits on the top row and not on the row count, which is 2 both before and after the
        // change and could not tell when it has arrived. The list goes from Second, First to
        // First, Second.
        QTRY_COMPARE(recent->data(recent->index(0, 0), nameRole).toString(), QStringLiteral("First"));
        QCOMPARE(recent->rowCount(), 2);

        QCOMPARE(recent->data(recent->index(1, 0), nameRole).toString(), QStringLiteral("Second"));
        // Called on the mirror but carried out by the player: the rows vanish here only when its
        // change comes back.
        QVERIFY(QMetaObject::invokeMethod(recent, "clear"));
        QTRY_COMPARE(recent->rowCount(), 0);
        QCOMPARE(recent->property("count").toInt(), 0);
    }

    // What the screens reach in the window's process comes from the player's
    // scope: a click plays there, and the values the screens derive follow.
    void theWindowsBridgeDrivesThePlayersScope()
    {
        // Declared first so that it is destroyed last: the bridge, the window's scope and the link
        // all go while the player's thread is still there.
        const ScopeThread side(m_dir, QStringLiteral("scope"));
        ScopeSide *player = side.player;

        RemoteLink link;
        QVERIFY(link.open(player->serverName, player->secret, std::chrono::seconds(5)));
        WindowScope scope(ApiConfig(QStringLiteral("http://127.0.0.1:9")), &link);
        AppBridge bridge(&scope.registry(), scope.config(), nullptr, *scope.requests());
        // Every object the screens reach is there, mirrored or the window's own.
        const QMetaObject *meta = bridge.metaObject();
        // Starts at the bridge's own properties, past those of its base classes, and looks only at
        // the ones that point to objects. A null one fails the test with the property's name.
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.metaType().flags() & QMetaType::PointerToQObject)
                QVERIFY2(property.read(&bridge).value<QObject *>(), property.name());
        }

        // Checked before the click, so that the later true can only come from the call.
        QVERIFY(!bridge.isPlaying()->value().toBool());
        const RadioStation chosen = station(1004, QStringLiteral("Radio Night"));
        QVERIFY(QMetaObject::invokeMethod(bridge.player(), "requestPlay", Q_ARG(RadioStation, chosen)));
        QTRY_VERIFY2(bridge.isPlaying()->value().toBool(),
            qPrintable(bridge.player()->property("state").value<PlayerState>().playbackStateText()));
        QCOMPARE(bridge.currentStation()->value().value<RadioStation>().stationName, chosen.stationName);
        // Nothing in the window records the station; playing it is what makes the player's list
        // grow to one.
        QTRY_COMPARE(bridge.recentStations()->property("count").toInt(), 1);

        // The value is fetched once, before the toggle, and has to turn true by itself when the
        // player's favorites change.
        DerivedValue *favorite = bridge.isFavorite(1004);
        QVERIFY(!favorite->value().toBool());
        QVERIFY(QMetaObject::invokeMethod(bridge.favorites(), "requestToggleFavorite", Q_ARG(qint64, 1004)));
        QTRY_VERIFY(favorite->value().toBool());

        // Once per run of the player, not once per window.
        QSignalSpy claimed(bridge.settings(), SIGNAL(playOnStartClaimed(bool)));
        QVERIFY(QMetaObject::invokeMethod(bridge.settings(), "claimPlayOnStart"));
        QVERIFY(QMetaObject::invokeMethod(bridge.settings(), "claimPlayOnStart"));
        // Each claim is answered by a signal of its own, in the order of the calls: the first gets
        // true, the second false, because the player remembers that it has been claimed.
        QTRY_COMPARE(claimed.size(), 2);
        QCOMPARE(claimed.at(0).at(0).toBool(), true);
        QCOMPARE(claimed.at(1).at(0).toBool(), false);

        QVERIFY(QMetaObject::invokeMethod(bridge.player(), "requestStop"));
        QTRY_VERIFY(!bridge.isPlaying()->value().toBool());
    }

    // A window's process ends after a while in the tray; the next window of
    // the run begins with the list, the filter lists and the screens the
    // last one left with the player, asking the catalogue for none of it.
    void aWindowMadeAgainBeginsWhereTheLastLeft_data()
    {
        QTest::addColumn<int>("loaded");
        QTest::addColumn<int>("kept");
        // With 50 stations to a page, 150 are three pages, and the page handed over is 150 / 50 +
        // 1 = 4.
        QTest::newRow("three pages come back whole") << 150 << 150;
        // Here the stations are dropped altogether, not cut to the bound: none come back, but the
        // sort and the genre still do.
        QTest::newRow("a list beyond what the player keeps comes back as its choices") << 12000 << 0;
    }

    void aWindowMadeAgainBeginsWhereTheLastLeft()
    {
        QFETCH(int, loaded);
        QFETCH(int, kept);
        // Three windows follow one another on the same player. The first leaves a list and a
        // screen, the second checks them and leaves the countries, and the third checks those.
        const ScopeThread side(m_dir, QStringLiteral("kept"));
        ScopeSide *player = side.player;
        const ApiConfig nowhere(QStringLiteral("http://127.0.0.1:9"));
        // Fetches the view on the player's thread, so the checks below look at what has really
        // arrived there and not at what the window meant to send.
        const auto keptView = [player] {
            QVariantMap view;
            QMetaObject::invokeMethod(player, [&] { view = player->keptView(); }, Qt::BlockingQueuedConnection);
            return view;
        };
        {
            // The block ends the first window's scope and link before the player is told to expect
            // the next one.
            RemoteLink link;
            QVERIFY(link.open(player->serverName, player->secret, std::chrono::seconds(5)));
            WindowScope window(nowhere, &link);
            QVERIFY(window.keptScreen().isEmpty());
            QVariantList rows;
            // The ids and names count upwards, so the last name alone tells whether the list came
            // back complete and in order.
            for (int i = 0; i < loaded; ++i)
                rows.append(QVariant::fromValue(station(2000 + i, QStringLiteral("Station %1").arg(i))));
            auto *stations = window.registry().reach<StationsNotifier>("stations");
            QVERIFY(stations->restore({{QStringLiteral("sort"), QStringLiteral("votes")},
                {QStringLiteral("genre"), QStringLiteral("jazz")}, {QStringLiteral("page"), loaded / 50 + 1},
                {QStringLiteral("hasMore"), true}, {QStringLiteral("stations"), rows}}));
            window.keepView({{QStringLiteral("home"), QVariantMap{{QStringLiteral("tab"), 2}}}});
            // The window may only go once its view has reached the player; leaving the block
            // earlier could lose it on the way.
            QTRY_VERIFY(!keptView().isEmpty());
        }
        QMetaObject::invokeMethod(player, "expect", Qt::BlockingQueuedConnection);
        {
        RemoteLink link;
        QVERIFY(link.open(player->serverName, player->secret, std::chrono::seconds(5)));
        WindowScope window(nowhere, &link);
        // Read straight after the scope is made: what was kept is there from the start, not filled
        // in later.
        QCOMPARE(window.keptScreen().value(QStringLiteral("home")).toMap().value(QStringLiteral("tab")).toInt(), 2);
        const StationsState state = window.registry().reach<StationsNotifier>("stations")->state();
        QCOMPARE(state.stations.size(), kept);
        QCOMPARE(state.sortBy, std::optional<QString>(QStringLiteral("votes")));
        QCOMPARE(state.selectedGenre, std::optional<QString>(QStringLiteral("jazz")));
        if (kept > 0) {
            QCOMPARE(state.currentPage, loaded / 50 + 1);
            QCOMPARE(state.stations.last().stationName, QStringLiteral("Station %1").arg(loaded - 1));
        }

        // The filter lists the last window had come back as they were, at
        // once: no load is under way for them.
        QObject *mirror = link.object("keptView", &KeptView::staticMetaObject);
        const QVariantList croatia{QVariantMap{{QStringLiteral("name"), QStringLiteral("Croatia")}, {QStringLiteral("count"), 12}}};
        // The extra parentheses around the map keep its commas from being taken as separators
        // between the macro's arguments.
        QVERIFY(QMetaObject::invokeMethod(mirror, "keep",
            Q_ARG(QVariantMap, (QVariantMap{{QStringLiteral("countries"), croatia}}))));
        QTRY_VERIFY(keptView().contains(QStringLiteral("countries")));
        }
        // Waits until the player has noticed that the second window is gone, so the next secret is
        // set on a host without a window.
        QTRY_VERIFY(!playerConnected(player));
        QMetaObject::invokeMethod(player, "expect", Qt::BlockingQueuedConnection);
        RemoteLink third;
        QVERIFY(third.open(player->serverName, player->secret, std::chrono::seconds(5)));
        WindowScope next(nowhere, &third);
        auto *countries = next.registry().reach<OneShotLoad>("countries");
        QVERIFY(!countries->loading());
        QCOMPARE(countries->items().size(), 1);
        QCOMPARE(countries->items().at(0).value<FilterItem>().name, QStringLiteral("Croatia"));
        // The counterpart to the countries: no genres were kept, so this list has to be loading.
        // It shows that the check above does not pass merely because nothing ever loads.
        QVERIFY(next.registry().reach<OneShotLoad>("genres")->loading());
    }

    // Every setting of the table reaches the window as the player has it,
    // none read as its default on the way.
    void everySettingTravels()
    {
        // Starts from the defaults and moves each field away from its own, so a field that is
        // skipped on the way reads as its default and differs.
        AppSettings sent;
        int n = 0;
        for (const SettingField &field : SettingsTable::fields) {
            // The running number makes the values distinct: the third field becomes 0.03 or "value
            // 3", depending on its type. Two doubles or two strings that swap places are noticed
            // as well.
            ++n;
            std::visit(
                [&](auto member) {
                    using T = std::remove_reference_t<decltype(sent.*member)>;
                    // The type is picked at compile time. What is neither bool, double nor string
                    // is taken to be a wrapper with a value_type, such as an optional, and gets
                    // the number.
                    if constexpr (std::is_same_v<T, bool>)
                        sent.*member = !(sent.*member);
                    else if constexpr (std::is_same_v<T, double>)
                        sent.*member = 0.01 * n;
                    else if constexpr (std::is_same_v<T, QString>)
                        sent.*member = QStringLiteral("value %1").arg(n);
                    else
                        sent.*member = typename T::value_type(n);
                },
                field.member);
        }
        QByteArray bytes;
        {
            QDataStream out(&bytes, QIODevice::WriteOnly);
            // Writer and reader must set the same stream version, because QDataStream's encoding
            // of Qt types depends on it.
            out.setVersion(RemoteWire::StreamVersion);
            RemoteValue::write(out, QVariant::fromValue(sent));
        }
        QDataStream in(bytes);
        in.setVersion(RemoteWire::StreamVersion);
        const AppSettings received = RemoteValue::read(in).value<AppSettings>();
        // Bytes left over would mean that the writer and the reader disagree on the layout, even
        // if every value looked right.
        QVERIFY(in.status() == QDataStream::Ok && in.atEnd());
        // Compares field by field instead of the whole record, so a failure names the setting.
        for (const SettingField &field : SettingsTable::fields)
            std::visit([&](auto member) { QVERIFY2(sent.*member == received.*member, qPrintable(field.name)); }, field.member);
    }

    void aViewBeyondTheBoundIsNotKept()
    {
        KeptView kept;
        // A small view goes in first, to show that the one over the bound empties what is kept and
        // does not leave the older view in place.
        kept.keep({{QStringLiteral("screen"), QVariantMap{{QStringLiteral("tab"), 1}}}});
        QVERIFY(!kept.view().isEmpty());
        // The value alone is as long as the limit, so its key and the map around it take the whole
        // over.
        kept.keep({{QStringLiteral("screen"), QByteArray(KeptView::Limit, 'x')}});
        QVERIFY(kept.view().isEmpty());
    }

    void thePlayerGoingEndsTheLinkAndItsCalls()
    {
        RemoteLink link;
        QVERIFY(openLink(link));
        QObject *probe = link.object("probe", &Probe::staticMetaObject);
        QSignalSpy gone(&link, &RemoteLink::disconnected);
        onPlayer("stop");
        QTRY_COMPARE(gone.size(), 1);
        QVERIFY(!link.isConnected());
        // The mirror outlives its player: a call on it still succeeds as an invocation and simply
        // has no effect.
        QVERIFY(QMetaObject::invokeMethod(probe, "add", Q_ARG(int, 2), Q_ARG(int, 40)));
        // A request on a dead link finishes with an invalid variant; if it never finished,
        // waitFor() would hang here.
        QVERIFY(!QCoro::waitFor(link.request("twice", {21})).isValid());
        // Nothing answers on a name no player listens on.
        RemoteLink none;
        QVERIFY(!none.open(m_dir.filePath(QStringLiteral("none")), {}, std::chrono::milliseconds(500)));
    }

    // Only the window the player started is let in, and only with the
    // secret of its start; nothing is shared with anyone before that.
    void onlyTheWindowStartedIsLetIn_data()
    {
        QTest::addColumn<QString>("who");
        QTest::newRow("no hello") << "silent";
        QTest::newRow("a wrong secret") << "wrong";
        QTest::newRow("another process than the one started") << "other";
        QTest::newRow("a secret used before") << "reused";
        QTest::newRow("a second window beside the first") << "second";
    }

    void onlyTheWindowStartedIsLetIn()
    {
        QFETCH(QString, who);
        std::unique_ptr<RemoteLink> first;
        // Both rows let a first window use up the secret. For "reused" it then leaves, for
        // "second" it stays connected while the raw peer tries.
        if (who == "reused" || who == "second") {
            first = std::make_unique<RemoteLink>();
            QVERIFY(openLink(*first));
            if (who == "reused") {
                first.reset();
                // Without this wait the peer could arrive while the first window still counts as
                // connected, and the row would test the same as "second".
                QTRY_VERIFY(!playerConnected());
            }
        }
        if (who == "other")
            QMetaObject::invokeMethod(m_player, [this] { m_player->expect(QCoreApplication::applicationPid() + 1); },
                Qt::BlockingQueuedConnection);
        // The null array makes rawPeer() send nothing at all. The wrong secret is a newly made
        // one, so it has the right form and differs only in value.
        const QByteArray hello = who == "silent" ? QByteArray()
            : who == "wrong"                      ? RemoteHost::newSecret()
                                                  : m_player->secret;
        const std::unique_ptr<QLocalSocket> peer = rawPeer(hello);
        QVERIFY(peer);
        QByteArray received;
        QVERIFY(waitForEnd(*peer, &received));
        // Not one byte of the player's objects reached it.
        QCOMPARE(received, QByteArray());
        // Refusing the intruder must not cost the window that was already there its link.
        if (first)
            QVERIFY(first->isConnected());
        // The window the player expects next still gets in.
        first.reset();
        // Also brings back the test's own process id, which the "other" row had replaced.
        onPlayer("expect");
        RemoteLink link;
        QVERIFY(openLink(link));
        QVERIFY(link.object("probe", &Probe::staticMetaObject));
    }

    // What a broken or hostile peer sends ends that peer, never the player.
    void brokenFramesEndThePeer_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // Builds a call with a proper header addressed to the shared probe, so each row using it
        // differs only in the argument bytes that follow.
        const auto call = [](const std::function<void(QDataStream &)> &arguments) {
            return RemoteWire::frame(RemoteWire::message([&](QDataStream &out) {
                out << quint8(RemoteWire::Kind::Call) << quint64(0) << QByteArray("probe") << qint32(0);
                arguments(out);
            }));
        };
        // Lists inside lists, 60000 deep, in 120 kB.
        QTest::newRow("nested lists") << call([](QDataStream &out) {
            // Each level is a list of one item that holds the next, so a reader that recursed
            // without a bound would need stack for all 60000 of them.
            for (int i = 0; i < 60000; ++i)
                out << quint8(1) << quint32(1);
            out << quint8(0);
        });
        QTest::newRow("a list claiming four billion items") << call([](QDataStream &out) {
            // The count is followed by no items. A reader that reserved room for the claimed
            // number would ask for a huge amount of memory before it noticed that the bytes had
            // run out.
            out << quint8(1) << quint32(0xFFFFFFF0);
        });
        // Qt's own variant reader is never handed the peer's bytes.
        QByteArray nested;
        {
            QDataStream out(&nested, QIODevice::WriteOnly);
            out.setVersion(RemoteWire::StreamVersion);
            // Written in the layout QDataStream uses for a QVariant: the type's id, a null flag,
            // then a list's count of one with the next variant inside.
            for (int i = 0; i < 100000; ++i)
                out << quint32(QMetaType::QVariantList) << qint8(0) << quint32(1);
        }
        QTest::newRow("Qt's own nested variants") << call([&](QDataStream &out) {
            out << quint8(4) << quint16(QMetaType::QVariant);
            out.writeRawData(nested.constData(), int(nested.size()));
        });
        // Names a class that is not among the records, inside a list that is otherwise well
        // formed.
        QTest::newRow("a record of no known type") << call([](QDataStream &out) {
            out << quint8(1) << quint32(1) << quint8(3) << QByteArray("QThread");
        });
        // The kind is valid, but the frame ends right after it, where the rest of the call should
        // begin.
        QTest::newRow("a truncated call") << RemoteWire::frame(QByteArray(1, char(RemoteWire::Kind::Call)));
        QTest::newRow("an unknown kind") << RemoteWire::frame(QByteArray(1, char(99)));
        QByteArray oversized(4, '\0');
        // The length claims one byte more than allowed while only 64 bytes follow, so the player
        // has to end the peer on the length alone; waiting for the rest would run into the test's
        // deadline.
        qToBigEndian<quint32>(RemoteWire::WindowFrameLimit + 1, oversized.data());
        QTest::newRow("a frame over the limit") << oversized + QByteArray(64, 'x');
        // The arguments are a valid empty list, which leaves the method as the only thing to
        // refuse: moc numbers a class's signals before its other methods, so 0 is the probe's sum.
        QTest::newRow("a call to a signal") << RemoteWire::frame(RemoteWire::message([](QDataStream &out) {
            out << quint8(RemoteWire::Kind::Call) << quint64(0) << QByteArray("probe") << qint32(0);
            RemoteValue::write(out, QVariantList{});
        }));
    }

    void brokenFramesEndThePeer()
    {
        QFETCH(QByteArray, bytes);
        // The peer gives the true secret, so it is past the door and its bytes reach the code that
        // reads calls.
        const std::unique_ptr<QLocalSocket> peer = rawPeer(m_player->secret);
        QVERIFY(peer);
        // Admitted: the objects come.
        QTRY_VERIFY(peer->bytesAvailable() > 0 || peer->waitForReadyRead(100));
        peer->write(bytes);
        peer->flush();
        QVERIFY(waitForEnd(*peer));
        // The socket can close before the player has noted the reason, hence the wait. Exactly one
        // entry means the peer was ended once.
        QTRY_COMPARE(endedPeers().size(), 1);
        // The player is whole and lets the next window in.
        onPlayer("expect");
        RemoteLink link;
        QVERIFY(openLink(link));
        QCOMPARE(link.object("probe", &Probe::staticMetaObject)->property("fixed").toString(), QStringLiteral("fixed"));
    }

    // A window that reads nothing (stopped, hung) is ended rather than
    // queued for without end.
    void aPeerThatDoesNotReadIsEnded()
    {
        const std::unique_ptr<QLocalSocket> peer = rawPeer(m_player->secret);
        QVERIFY(peer);
        QTRY_VERIFY(peer->bytesAvailable() > 0 || peer->waitForReadyRead(100));
        // A quarter of a million characters per event, so a few of them are more than the socket's
        // own buffers take in.
        const QVariantList big{QString(256 * 1024, QLatin1Char('x'))};
        // This thread blocks in each call and runs no event loop, so its socket takes nothing in
        // and the events pile up on the player's side. Forty is only a ceiling that makes the test
        // fail instead of running on; the loop stops as soon as the peer is ended.
        for (int i = 0; i < 40 && endedPeers().isEmpty(); ++i)
            QMetaObject::invokeMethod(m_player, [&] { m_player->send(1, big); }, Qt::BlockingQueuedConnection);
        const QStringList ended = endedPeers();
        QCOMPARE(ended.size(), 1);
        // The reason is checked too, since a peer ended for some other cause would also leave one
        // entry.
        QVERIFY2(ended.at(0).contains(QLatin1String("behind")), qPrintable(ended.at(0)));
    }

    // The socket's name is nobody's guess, in a folder of the user's own,
    // and what a killed player left there is cleared by the next.
    void theSocketIsPrivateAndLeftoversGo()
    {
        QVERIFY(m_player->serverName.startsWith(m_dir.path() + QLatin1Char('/') + RemoteHost::NamePrefix));
        QVERIFY(QFileInfo(m_player->serverName).exists());
        // A name that another user holds is never ours to clear or to need:
        // each start has a name of its own.
        RemoteHost other(&LinkPlace::peerProcess);
        // Listens in the same folder while the first player is still there, so the two names have
        // to differ.
        QVERIFY(other.listen(m_dir.path()));
        QVERIFY(other.serverName() != m_player->serverName);

        // A process that has run and finished provides an id that was real but belongs to nobody
        // alive, as a killed player's would.
        QProcess gone;
        gone.start(QStringLiteral("true"));
        QVERIFY(gone.waitForStarted());
        // Read before the process finishes, because QProcess gives 0 as the id once it is no
        // longer running.
        const qint64 pid = gone.processId();
        QVERIFY(gone.waitForFinished());
        // Has the form of a player's socket name: with an id of 4321 it is the prefix followed by
        // 4321_0a.
        const QString dead = m_dir.filePath(RemoteHost::NamePrefix + QString::number(pid) + "_0a");
        const QString unrelated = m_dir.filePath(QStringLiteral("tav_radio_player_instance"));
        for (const QString &path : {dead, unrelated}) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        // Of the four names in the folder only the one with both the prefix and a dead process's
        // id may go. The file without the prefix and the sockets of the two live hosts have to
        // stay.
        LinkPlace::removeLeftovers(m_dir.path(), RemoteHost::NamePrefix);
        QVERIFY(!QFileInfo::exists(dead));
        QVERIFY(QFileInfo::exists(unrelated));
        QVERIFY(QFileInfo::exists(m_player->serverName));
        QVERIFY(QFileInfo::exists(other.serverName()));
    }
};

// Runs with a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT classes are defined in this source and not in a header.
QTEST_GUILESS_MAIN(TestRemote)
#include "tst_remote.moc"
