// The link between the player's process and the window's: the player's side
// runs on a thread of its own here, as it would in its own process, so that
// a call that waits for its answer can be answered.
#include "app/providerscope.h"
#include "app/remoterecords.h"
#include "app/sharedobjects.h"
#include "app/windowscope.h"
#include "fakeplayer.h"
#include "ui/appbridge.h"
#include "core/remotehost.h"
#include "core/remotelink.h"
#include "localstate/recentstations.h"
#include "playback/playerstate.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <QCoro/QCoroTask>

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

    Q_INVOKABLE void requestPlay(const RadioStation &station)
    {
        m_state = m_state.copyWith({.currentStation = station, .playbackState = PlaybackState::playing});
        m_choices = {QVariant::fromValue(station), QVariantMap{{QStringLiteral("name"), station.stationName}}};
        Q_EMIT stateChanged();
        Q_EMIT said(QStringLiteral("playing"), station);
    }
    Q_INVOKABLE int add(int a, int b) const { return a + b; }
    Q_INVOKABLE QVariant stationNamed(const QString &name) const
    {
        RadioStation station;
        station.stationId = 7;
        station.stationName = name;
        return QVariant::fromValue(station);
    }

Q_SIGNALS:
    void stateChanged();
    void said(const QString &text, const RadioStation &station);

private:
    PlayerState m_state;
    QVariantList m_choices;
};

// What the player's process holds: the host and the objects it shares.
class PlayerSide : public QObject
{
    Q_OBJECT

public:
    QString path;
    RemoteHost *host = nullptr;
    Probe *probe = nullptr;
    RecentStations *recent = nullptr;

    Q_INVOKABLE void start()
    {
        host = new RemoteHost(this);
        probe = new Probe;
        probe->setParent(this);
        recent = new RecentStations(path, nullptr, this);
        host->share("probe", probe, &Probe::staticMetaObject);
        host->share("recent", recent, &RecentStations::staticMetaObject);
        host->handle("twice", [](const QVariantList &arguments) -> QCoro::Task<QVariant> {
            co_return arguments.value(0).toInt() * 2;
        });
        QVERIFY(host->listen(QStringLiteral("tavuro-remote-test-%1").arg(QCoreApplication::applicationPid())));
    }
    Q_INVOKABLE void record(const QString &name, qint64 id)
    {
        RadioStation station;
        station.stationId = id;
        station.stationName = name;
        recent->record(station);
    }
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
    std::unique_ptr<ProviderScope> scope;
    RemoteHost *host = nullptr;

    Q_INVOKABLE void start()
    {
        scope = std::make_unique<ProviderScope>(ApiConfig(QStringLiteral("http://127.0.0.1:9")),
            ScopeOptions{.preferencesPath = preferences, .makePlayer = [] {
                auto player = std::make_unique<FakePlayer>();
                player->script = [](int) { return StreamPlayerState{.playing = true, .phase = ProcessingPhase::ready}; };
                player->reportOnPlay = true;
                return player;
            }});
        host = new RemoteHost(this);
        SharedObjects::share(*host, scope->registry());
        QVERIFY(host->listen(QStringLiteral("tavuro-remote-scope-%1").arg(QCoreApplication::applicationPid())));
    }
    Q_INVOKABLE void stop()
    {
        delete host;
        host = nullptr;
        scope.reset();
    }
};

class TestRemote : public QObject
{
    Q_OBJECT

private:
    QThread m_thread;
    QTemporaryDir m_dir;
    PlayerSide *m_player = nullptr;

    static RadioStation station(qint64 id, const QString &name)
    {
        RadioStation made;
        made.stationId = id;
        made.stationName = name;
        made.url = QStringLiteral("http://127.0.0.1:1/") + name;
        made.tags = QStringLiteral("jazz,blues");
        return made;
    }

    void onPlayer(const char *method)
    {
        QMetaObject::invokeMethod(m_player, method, Qt::BlockingQueuedConnection);
    }

private Q_SLOTS:
    void init()
    {
        RemoteRecords::registerAll();
        m_player = new PlayerSide;
        m_player->path = m_dir.filePath(QStringLiteral("recent-%1.json").arg(QTest::currentTestFunction()));
        m_player->moveToThread(&m_thread);
        m_thread.start();
        onPlayer("start");
    }

    void cleanup()
    {
        QMetaObject::invokeMethod(m_player, [this] { delete m_player; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }

    void propertiesSignalsAndCallsReachTheMirror()
    {
        RemoteLink link;
        QVERIFY(link.open(QStringLiteral("tavuro-remote-test-%1").arg(QCoreApplication::applicationPid()),
            std::chrono::seconds(5)));
        QObject *probe = link.object("probe", &Probe::staticMetaObject);
        QVERIFY(probe);
        QCOMPARE(probe->property("fixed").toString(), QStringLiteral("fixed"));
        QVERIFY(!probe->property("state").value<PlayerState>().hasStation());

        QSignalSpy changed(probe, SIGNAL(stateChanged()));
        QSignalSpy said(probe, SIGNAL(said(QString, RadioStation)));
        QVERIFY(changed.isValid() && said.isValid());
        // A call with a record crosses, and the record comes back whole in
        // the property its signal notifies and in the signal's arguments.
        const RadioStation sent = station(42, QStringLiteral("Jazz \u00e9t\u00e9"));
        QVERIFY(QMetaObject::invokeMethod(probe, "requestPlay", Q_ARG(RadioStation, sent)));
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

        // A call that returns waits for its answer.
        int sum = 0;
        QVERIFY(QMetaObject::invokeMethod(probe, "add", Q_RETURN_ARG(int, sum), Q_ARG(int, 2), Q_ARG(int, 40)));
        QCOMPARE(sum, 42);
        QVariant found;
        QVERIFY(QMetaObject::invokeMethod(
            probe, "stationNamed", Q_RETURN_ARG(QVariant, found), Q_ARG(QString, QStringLiteral("Blues"))));
        QCOMPARE(found.value<RadioStation>().stationName, QStringLiteral("Blues"));

        // A request answers later, through a coroutine.
        QCOMPARE(QCoro::waitFor(link.request("twice", {21})).toInt(), 42);
    }

    void aModelsRowsFollowThePlayers()
    {
        QMetaObject::invokeMethod(m_player, [this] { m_player->record(QStringLiteral("First"), 1); },
            Qt::BlockingQueuedConnection);
        RemoteLink link;
        QVERIFY(link.open(QStringLiteral("tavuro-remote-test-%1").arg(QCoreApplication::applicationPid()),
            std::chrono::seconds(5)));
        auto *recent = qobject_cast<QAbstractItemModel *>(link.object("recent", &RecentStations::staticMetaObject));
        QVERIFY(recent);
        QAbstractItemModelTester tester(recent, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(recent->rowCount(), 1);
        QCOMPARE(recent->property("count").toInt(), 1);
        const int nameRole = recent->roleNames().key("name");
        QCOMPARE(recent->data(recent->index(0, 0), nameRole).toString(), QStringLiteral("First"));

        QSignalSpy counted(recent, SIGNAL(countChanged()));
        QMetaObject::invokeMethod(m_player, [this] { m_player->record(QStringLiteral("Second"), 2); },
            Qt::BlockingQueuedConnection);
        QTRY_COMPARE(recent->rowCount(), 2);
        QTRY_VERIFY(!counted.isEmpty());
        QCOMPARE(recent->data(recent->index(0, 0), nameRole).toString(), QStringLiteral("Second"));
        QCOMPARE(recent->property("count").toInt(), 2);
        // The second played again moves first: a move, or a removal and an insertion.
        QMetaObject::invokeMethod(m_player, [this] { m_player->record(QStringLiteral("First"), 1); },
            Qt::BlockingQueuedConnection);
        QTRY_COMPARE(recent->data(recent->index(0, 0), nameRole).toString(), QStringLiteral("First"));
        QCOMPARE(recent->rowCount(), 2);

        QVariant first;
        QVERIFY(QMetaObject::invokeMethod(recent, "stationAt", Q_RETURN_ARG(QVariant, first), Q_ARG(int, 1)));
        QCOMPARE(first.value<RadioStation>().stationName, QStringLiteral("Second"));
        QVERIFY(QMetaObject::invokeMethod(recent, "clear"));
        QTRY_COMPARE(recent->rowCount(), 0);
        QCOMPARE(recent->property("count").toInt(), 0);
    }

    // What the screens reach in the window's process comes from the player's
    // scope: a click plays there, and the values the screens derive follow.
    void theWindowsBridgeDrivesThePlayersScope()
    {
        QThread thread;
        auto *player = new ScopeSide;
        player->preferences = m_dir.filePath(QStringLiteral("scope/preferences.json"));
        player->moveToThread(&thread);
        thread.start();
        const auto cleanup = qScopeGuard([&] {
            QMetaObject::invokeMethod(player, [player] { player->stop(); delete player; }, Qt::BlockingQueuedConnection);
            thread.quit();
            thread.wait();
        });
        QMetaObject::invokeMethod(player, "start", Qt::BlockingQueuedConnection);

        RemoteLink link;
        QVERIFY(link.open(QStringLiteral("tavuro-remote-scope-%1").arg(QCoreApplication::applicationPid()),
            std::chrono::seconds(5)));
        WindowScope scope(ApiConfig(QStringLiteral("http://127.0.0.1:9")), &link);
        AppBridge bridge(&scope.registry(), scope.config(), nullptr, *scope.requests());
        // Every object the screens reach is there, mirrored or the window's own.
        const QMetaObject *meta = bridge.metaObject();
        for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (property.metaType().flags() & QMetaType::PointerToQObject)
                QVERIFY2(property.read(&bridge).value<QObject *>(), property.name());
        }

        QVERIFY(!bridge.isPlaying()->value().toBool());
        const RadioStation chosen = station(1004, QStringLiteral("Radio Night"));
        QVERIFY(QMetaObject::invokeMethod(bridge.player(), "requestPlay", Q_ARG(RadioStation, chosen)));
        QTRY_VERIFY2(bridge.isPlaying()->value().toBool(),
            qPrintable(bridge.player()->property("state").value<PlayerState>().playbackStateText()));
        QCOMPARE(bridge.currentStation()->value().value<RadioStation>().stationName, chosen.stationName);
        QTRY_COMPARE(bridge.recentStations()->property("count").toInt(), 1);

        DerivedValue *favorite = bridge.isFavorite(1004);
        QVERIFY(!favorite->value().toBool());
        QVERIFY(QMetaObject::invokeMethod(bridge.favorites(), "requestToggleFavorite", Q_ARG(qint64, 1004)));
        QTRY_VERIFY(favorite->value().toBool());

        // Once per run of the player, not once per window.
        bool first = false;
        bool again = true;
        QVERIFY(QMetaObject::invokeMethod(bridge.settings(), "claimPlayOnStart", Q_RETURN_ARG(bool, first)));
        QVERIFY(QMetaObject::invokeMethod(bridge.settings(), "claimPlayOnStart", Q_RETURN_ARG(bool, again)));
        QVERIFY(first);
        QVERIFY(!again);

        QVERIFY(QMetaObject::invokeMethod(bridge.player(), "requestStop"));
        QTRY_VERIFY(!bridge.isPlaying()->value().toBool());
    }

    void thePlayerGoingEndsTheLinkAndItsCalls()
    {
        RemoteLink link;
        QVERIFY(link.open(QStringLiteral("tavuro-remote-test-%1").arg(QCoreApplication::applicationPid()),
            std::chrono::seconds(5)));
        QObject *probe = link.object("probe", &Probe::staticMetaObject);
        QSignalSpy gone(&link, &RemoteLink::disconnected);
        onPlayer("stop");
        QTRY_COMPARE(gone.size(), 1);
        QVERIFY(!link.isConnected());
        int sum = -1;
        QVERIFY(QMetaObject::invokeMethod(probe, "add", Q_RETURN_ARG(int, sum), Q_ARG(int, 2), Q_ARG(int, 40)));
        QCOMPARE(sum, 0);
        QVERIFY(!QCoro::waitFor(link.request("twice", {21})).isValid());
        // Nothing answers on a name no player listens on.
        RemoteLink none;
        QVERIFY(!none.open(QStringLiteral("tavuro-remote-test-none"), std::chrono::milliseconds(500)));
    }
};

QTEST_GUILESS_MAIN(TestRemote)
#include "tst_remote.moc"
