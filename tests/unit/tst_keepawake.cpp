#include "app/providerscope.h"
#include "desktop/keepawake.h"
#include "desktop/linux/dbussleepinhibitor.h"
#include "fakeplayer.h"
#include "privatebus.h"

#include <QDBusObjectPath>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <QCoro/QCoroTask>

#include <atomic>

namespace {

// Records what KeepAwake asks of the system, in order.
class FakeInhibitor : public SleepInhibitor
{
public:
    QStringList calls;
    void hold(const QString &reason) override { calls << "hold " + reason; }
    void release() override { calls << "release"; }
};

// Built the way FakeInhibitor::hold() writes its entry, prefix plus reason, so the expected lists
// can be compared as whole strings.
const QString Held = QStringLiteral("hold ") + QString::fromUtf8(KeepAwake::Reason);
const QString PortalService = "org.freedesktop.portal.Desktop";
const QString PortalPath = "/org/freedesktop/portal/desktop";
const QString PowerService = "org.freedesktop.PowerManagement";
const QString PowerPath = "/org/freedesktop/PowerManagement/Inhibit";
const QString GnomeService = "org.gnome.SessionManager";
const QString GnomePath = "/org/gnome/SessionManager";

} // namespace

class KeepAwakeTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void followsSettingAndPlaying_data();
    void followsSettingAndPlaying();
    void asksTheFirstInterfaceThatAnswers_data();
    void asksTheFirstInterfaceThatAnswers();
    void anAnswerAfterReleaseIsLetGo();
    void nothingToAskIsReported();
    void heldAroundPlayPauseStopAndExit();

private:
    // The stand-ins a desktop may have, on the private bus.
    struct Desktop
    {
        // A pointer stays null when the desktop lacks that service, so check it before use unless
        // the row is known to include it.
        std::unique_ptr<BusStandIn> portal;
        std::unique_ptr<BusStandIn> power;
        std::unique_ptr<BusStandIn> gnome;
        std::unique_ptr<BusStandIn> screenSaver;
    };
    // Puts the named services on the bus, where they stay as long as the returned struct lives. A
    // name it doesn't know is ignored without an error.
    Desktop desktop(const QStringList &present);

    std::unique_ptr<PrivateBus> m_bus;
    int m_connections = 0;
};

// Qt Test runs this once before the tests, and skips them all if it fails, so they can use m_bus
// without checking it.
void KeepAwakeTest::initTestCase()
{
    m_bus = std::make_unique<PrivateBus>();
    QVERIFY2(m_bus->isUp(), "dbus-daemon did not start");
}

KeepAwakeTest::Desktop KeepAwakeTest::desktop(const QStringList &present)
{
    Desktop made;
    const auto connection = [this] { return m_bus->connect(QStringLiteral("standin%1").arg(++m_connections)); };
    // One counter for both cookie-giving services, captured by value because the answers outlive
    // this function. It is raised before use: the first Inhibit answered gets 41, and a second,
    // from either service, would get 42.
    auto cookies = std::make_shared<std::atomic<uint>>(40);
    if (present.contains("portal")) {
        made.portal = std::make_unique<BusStandIn>(connection(), PortalService, PortalPath);
        made.portal->answer("Inhibit", [](const QDBusMessage &call) {
            // The request path ends in the caller's own token, as the real portal does it. With
            // token "t" the answer is PortalPath + "/request/app/t", which lets a test work out
            // where Close has to arrive.
            const QString token = mapArgument(call.arguments().value(2)).value("handle_token").toString();
            return QVariantList{QVariant::fromValue(QDBusObjectPath(PortalPath + "/request/app/" + token))};
        });
        made.portal->answer("Close", [](const QDBusMessage &) { return QVariantList{}; });
    } else if (present.contains("portal without inhibit")) {
        // The service is on the bus but refuses the method, which is a different case from a
        // missing service: the caller gets an error from a portal that exists.
        made.portal = std::make_unique<BusStandIn>(connection(), PortalService, PortalPath);
        made.portal->refuse("Inhibit", "org.freedesktop.DBus.Error.UnknownMethod");
    }
    if (present.contains("power")) {
        made.power = std::make_unique<BusStandIn>(connection(), PowerService, PowerPath);
        made.power->answer("Inhibit", [cookies](const QDBusMessage &) { return QVariantList{uint(++*cookies)}; });
        made.power->answer("UnInhibit", [](const QDBusMessage &) { return QVariantList{}; });
    }
    if (present.contains("gnome")) {
        made.gnome = std::make_unique<BusStandIn>(connection(), GnomeService, GnomePath);
        made.gnome->answer("Inhibit", [cookies](const QDBusMessage &) { return QVariantList{uint(++*cookies)}; });
        made.gnome->answer("Uninhibit", [](const QDBusMessage &) { return QVariantList{}; });
    }
    // Always there, and never to be asked: the screen may go dark.
    made.screenSaver
        = std::make_unique<BusStandIn>(connection(), "org.freedesktop.ScreenSaver", "/org/freedesktop/ScreenSaver");
    made.screenSaver->answer("Inhibit", [](const QDBusMessage &) { return QVariantList{uint(1)}; });
    return made;
}

void KeepAwakeTest::followsSettingAndPlaying_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("asked");
    QTest::addColumn<bool>("heldAtEnd");

    QTest::newRow("play then pause") << QStringList{"play", "pause"} << QStringList{Held, "release"} << false;
    QTest::newRow("play twice holds once") << QStringList{"play", "play"} << QStringList{Held} << true;
    QTest::newRow("setting off from the start") << QStringList{"off", "play"} << QStringList{} << false;
    // Playing goes on throughout: "off" releases the hold, and "on" takes it again without a new
    // "play".
    QTest::newRow("setting off while playing, then on")
        << QStringList{"play", "off", "on"} << QStringList{Held, "release", Held} << true;
    QTest::newRow("exit while playing") << QStringList{"play", "exit"} << QStringList{Held, "release"} << false;
    // Exit is final: neither playing nor the setting brings a hold back, and with nothing held at
    // exit there is no release either.
    QTest::newRow("nothing after exit") << QStringList{"exit", "play", "on"} << QStringList{} << false;
}

// Any step other than play, pause, on or off counts as exit, so a misspelt step in a row would
// dispose of KeepAwake instead of failing.
void KeepAwakeTest::followsSettingAndPlaying()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, asked);
    QFETCH(bool, heldAtEnd);
    auto inhibitor = std::make_unique<FakeInhibitor>();
    // Taken before the move, which leaves inhibitor null. The exit rows read the calls after
    // dispose(), so the fake must live on until awake itself is destroyed.
    FakeInhibitor *fake = inhibitor.get();
    KeepAwake awake(std::move(inhibitor));
    for (const QString &step : steps) {
        if (step == "play" || step == "pause")
            awake.setPlaying(step == "play");
        else if (step == "on" || step == "off")
            awake.setEnabled(step == "on");
        else
            awake.dispose();
    }
    QCOMPARE(fake->calls, asked);
    QCOMPARE(awake.isHeld(), heldAtEnd);
}

void KeepAwakeTest::asksTheFirstInterfaceThatAnswers_data()
{
    QTest::addColumn<QStringList>("present");
    // The enum travels as an int, which needs no metatype declaration and is printed by QCOMPARE
    // on a mismatch.
    QTest::addColumn<int>("via");

    QTest::newRow("portal") << QStringList{"portal", "power", "gnome"} << int(DBusSleepInhibitor::Via::portal);
    QTest::newRow("no portal: PowerManagement")
        << QStringList{"power", "gnome"} << int(DBusSleepInhibitor::Via::powerManagement);
    QTest::newRow("portal without the interface")
        << QStringList{"portal without inhibit", "power"} << int(DBusSleepInhibitor::Via::powerManagement);
    QTest::newRow("GNOME session alone") << QStringList{"gnome"} << int(DBusSleepInhibitor::Via::gnomeSession);
}

// Held through the first interface that answers, with the suspend flag and
// nothing else, and let go through the same one.
void KeepAwakeTest::asksTheFirstInterfaceThatAnswers()
{
    QFETCH(QStringList, present);
    QFETCH(int, via);
    Desktop standIns = desktop(present);
    DBusSleepInhibitor inhibitor(m_bus->connect(QStringLiteral("app%1").arg(++m_connections)));
    QSignalSpy failed(&inhibitor, &SleepInhibitor::failed);

    inhibitor.hold("Playing a radio station");
    // hold() returns before the service has answered, so heldVia() is empty at first. A timeout
    // here leaves the test, which makes the dereference below valid.
    QTRY_VERIFY(inhibitor.heldVia().has_value());
    QCOMPARE(int(*inhibitor.heldVia()), via);
    switch (DBusSleepInhibitor::Via(via)) {
    case DBusSleepInhibitor::Via::portal: {
        const QList<BusStandIn::Call> asked = standIns.portal->callsTo("Inhibit");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].interface, "org.freedesktop.portal.Inhibit");
        QCOMPARE(asked[0].arguments.value(1).toUInt(), 4u); // suspend only, never idle (8)
        QCOMPARE(mapArgument(asked[0].arguments.value(2)).value("reason").toString(), "Playing a radio station");
        // Read before the release, as the Close call is expected on the path made from this token.
        const QString token = mapArgument(asked[0].arguments.value(2)).value("handle_token").toString();
        inhibitor.release();
        QTRY_COMPARE(standIns.portal->callsTo("Close").size(), 1);
        QCOMPARE(standIns.portal->callsTo("Close")[0].path, PortalPath + "/request/app/" + token);
        QCOMPARE(standIns.portal->callsTo("Close")[0].interface, "org.freedesktop.portal.Request");
        break;
    }
    case DBusSleepInhibitor::Via::powerManagement: {
        const QList<BusStandIn::Call> asked = standIns.power->callsTo("Inhibit");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].arguments, (QVariantList{"Tavuro Radio", "Playing a radio station"}));
        inhibitor.release();
        QTRY_COMPARE(standIns.power->callsTo("UnInhibit").size(), 1);
        // 41 is the first cookie given out, so this shows that the cookie received is the one
        // handed back, and that no other service gave one before.
        QCOMPARE(standIns.power->callsTo("UnInhibit")[0].arguments, QVariantList{41u});
        // Null in the row without a portal; set in the row where the portal is there but refuses.
        if (standIns.portal)
            QCOMPARE(standIns.portal->callsTo("Inhibit").size(), 1); // asked first, and refused
        break;
    }
    case DBusSleepInhibitor::Via::gnomeSession: {
        const QList<BusStandIn::Call> asked = standIns.gnome->callsTo("Inhibit");
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked[0].arguments.value(0).toString(), "app.tavuro.Radio");
        QCOMPARE(asked[0].arguments.value(3).toUInt(), 4u);
        inhibitor.release();
        QTRY_COMPARE(standIns.gnome->callsTo("Uninhibit").size(), 1);
        QCOMPARE(standIns.gnome->callsTo("Uninhibit")[0].arguments, QVariantList{41u});
        break;
    }
    }
    QVERIFY(!inhibitor.heldVia());
    QVERIFY(standIns.screenSaver->calls().isEmpty());
    // A refusal by one interface is not reported as a failure when a later one answers.
    QCOMPARE(failed.size(), 0);
}

// Paused before the system answered: what it then gives is let go at once.
void KeepAwakeTest::anAnswerAfterReleaseIsLetGo()
{
    Desktop standIns = desktop({"power"});
    // Set before hold(), or the answer could be out before the release.
    standIns.power->setHoldingAnswers(true);
    DBusSleepInhibitor inhibitor(m_bus->connect(QStringLiteral("app%1").arg(++m_connections)));
    inhibitor.hold("Playing a radio station");
    // The request must have reached the service before release() is called; otherwise the test
    // would not cover a release between request and answer.
    QTRY_COMPARE(standIns.power->callsTo("Inhibit").size(), 1);
    inhibitor.release();
    // Holding ends first, so that the UnInhibit which follows the late answer is itself answered
    // normally.
    standIns.power->setHoldingAnswers(false);
    standIns.power->answerHeld();
    QTRY_COMPARE(standIns.power->callsTo("UnInhibit").size(), 1);
    QCOMPARE(standIns.power->callsTo("UnInhibit")[0].arguments, QVariantList{41u});
    QVERIFY(!inhibitor.heldVia());
}

// Only the screen saver is on the bus here. Trying several interfaces in vain gives one failure,
// not one for each, and the screen saver is not used as a last resort.
void KeepAwakeTest::nothingToAskIsReported()
{
    Desktop standIns = desktop({});
    DBusSleepInhibitor inhibitor(m_bus->connect(QStringLiteral("app%1").arg(++m_connections)));
    QSignalSpy failed(&inhibitor, &SleepInhibitor::failed);
    inhibitor.hold("Playing a radio station");
    QTRY_COMPARE(failed.size(), 1);
    QVERIFY(failed[0][0].toString().contains("org.freedesktop.portal.Inhibit"));
    QVERIFY(!inhibitor.heldVia());
    QVERIFY(standIns.screenSaver->calls().isEmpty());
}

// The real player controller and settings, through the composition root:
// held while a station plays, let go on pause, stop, a failed play, with the
// setting off, and at exit.
void KeepAwakeTest::heldAroundPlayPauseStopAndExit()
{
    Desktop standIns = desktop({"portal"});
    QTemporaryDir dir;
    auto inhibitor = std::make_unique<DBusSleepInhibitor>(m_bus->connect(QStringLiteral("app%1").arg(++m_connections)));
    DBusSleepInhibitor *dbus = inhibitor.get();
    // Declared before scope, which keeps its address: locals are destroyed in reverse order, so
    // scope goes first.
    KeepAwake awake(std::move(inhibitor));
    FakePlayer *player = nullptr;
    ProviderScope scope(ApiConfig("http://127.0.0.1:9"),
        {.preferencesPath = dir.filePath("preferences.json"), .keepAwake = &awake, .makePlayer = playingFakePlayers(player)});
    PlayerNotifier *notifier = scope.playerProvider.read();
    // Both counts are read anew at each call. Equal counts mean that as many requests were closed
    // as were made.
    const auto closes = [&] { return standIns.portal->callsTo("Close").size(); };
    const auto inhibits = [&] { return standIns.portal->callsTo("Inhibit").size(); };

    RadioStation station;
    station.stationId = -5; // one of the listener's own: the server is never asked
    station.url = "http://127.0.0.1:9/5";
    QCoro::waitFor(notifier->play(station));
    QTRY_VERIFY(dbus->heldVia().has_value());
    QCOMPARE(inhibits(), 1);

    QCoro::waitFor(notifier->pause());
    player->report({false, ProcessingPhase::ready}); // as the player announces a pause
    QTRY_COMPARE(notifier->state().playbackState, PlaybackState::paused);
    QTRY_COMPARE(closes(), 1);
    QVERIFY(!awake.isHeld());

    QCoro::waitFor(notifier->resume());
    QTRY_VERIFY(dbus->heldVia().has_value());
    // Resuming makes a new request, since the first was closed by the pause.
    QCOMPARE(inhibits(), 2);

    // A drop being reopened keeps it held.
    Q_EMIT player->reconnectingChanged(true);
    // The player reports that it isn't playing, yet the hold stays because the state says
    // reconnecting.
    player->report({false, ProcessingPhase::loading});
    QTRY_VERIFY(notifier->state().reconnecting);
    QVERIFY(awake.isHeld());
    Q_EMIT player->reconnectingChanged(false);
    player->report({true, ProcessingPhase::ready});

    QCoro::waitFor(notifier->stop());
    // Two closes by now: one from the pause, one from this stop.
    QTRY_COMPARE(closes(), 2);

    // A play that fails lets go.
    player->sourceError = "no such stream";
    QCoro::waitFor(notifier->play(station));
    QTRY_COMPARE(notifier->state().playbackState, PlaybackState::error);
    // Compared with the requests made, not with a fixed number, so it holds whether or not the
    // failing play asked for a hold before it failed.
    QTRY_COMPARE(closes(), inhibits());
    QVERIFY(!awake.isHeld());
    player->sourceError.clear();

    // The setting, as the settings screen changes it.
    QCoro::waitFor(notifier->play(station));
    // isHeld() tells what KeepAwake has asked for, and heldVia() what the bus has granted, so this
    // can be true before the portal answers.
    QTRY_VERIFY(awake.isHeld());
    QCoro::waitFor(scope.settingsServiceProvider.read()->set("keepAwake", false));
    QTRY_VERIFY(!awake.isHeld());
    QTRY_COMPARE(closes(), inhibits());
    QCoro::waitFor(scope.settingsServiceProvider.read()->set("keepAwake", true));
    QTRY_VERIFY(dbus->heldVia().has_value());

    // The exit path.
    awake.dispose();
    QTRY_COMPARE(closes(), inhibits());
    QVERIFY(!dbus->heldVia());
    QVERIFY(standIns.screenSaver->calls().isEmpty());
}

// Runs with a QCoreApplication, so the test needs an event loop but no display.
QTEST_GUILESS_MAIN(KeepAwakeTest)
#include "tst_keepawake.moc"
