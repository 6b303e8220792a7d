/*
 * Checks how the app's shared objects are made, kept, linked and given up, first each building
 * block alone, then a whole ProviderScope. State flows one way here: a controller replaces its
 * state and emits stateChanged, a DerivedValue recomputes from it, and valueChanged follows only
 * if the result differs. A fake controller and a fake bridge stand in for the app's own. The last
 * tests turn to ApiConfig: which server addresses it accepts, and what it falls back to when its
 * deployment file is absent or holds a refused address.
 */
#include "core/providerkinds.h"
#include "app/providerscope.h"
#include "ui/appbridge.h"
#include "catalogue/apiconfig.h"
#include "fakeplayer.h"
#include "scriptedserver.h"

#include <QCoro/QCoroTimer>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// Carries a number so that a dispose hook can show which object it was given and that the object
// was still readable at that moment.
struct Counter
{
    int value = 0;
};

struct FakePlayerState
{
    QString playback = QStringLiteral("idle");
};

// A controller of the kind the app's controllers are.
class FakeController : public StateNotifier<FakePlayerState>
{
public:
    // Replaces the whole state, even with the text already held; the tests count on stateChanged
    // being emitted either way.
    void report(const QString &playback) { setState({playback}); }
};

// Hands out a family's entries to QML as the app's bridge does.
class EntryAsker : public QObject
{
    Q_OBJECT

public:
    explicit EntryAsker(KeyedDerivedValue *family) : m_family(family) {}
    // qjsEngine(this) finds the engine only once this object has been wrapped by one, so
    // newQObject() has to come before the first call from script.
    Q_INVOKABLE DerivedValue *entry(qint64 key) { return m_family->entry(key, qjsEngine(this)); }

private:
    // Borrowed, not owned: the family has to outlive this object.
    KeyedDerivedValue *m_family;
};

} // namespace

class ProviderKindsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sharedObjectIsBuiltOnceOnFirstRead();
    void disposeHookRunsOnlyWhenDiscarded();
    void controllerNotifiesOnEveryReplacement();
    void derivedValueNotifiesOnlyOnChange();
    void keyedEntriesAreMadeOnceAndKept();
    void keyedEntriesNobodyHoldsInQmlAreLetGo();
    void oneShotLoadRunsOnce();
    void scopeHoldsOneApiServiceAndDisposesIt();
    void scopeWiresDerivedValuesToTheirControllers();
    void registryReadsEachProviderOnFirstReach();
    void everyObjectOfTheBridgeIsInTheRegistry();
    void failedFilterListIsEmptyForTheRun();
    void baseUrlSetting_data();
    void baseUrlSetting();
    void deploymentFile();
};

void ProviderKindsTest::sharedObjectIsBuiltOnceOnFirstRead()
{
    int built = 0;
    SharedProvider<Counter> provider([&built] {
        ++built;
        return std::make_unique<Counter>();
    });
    QVERIFY(!provider.exists());
    QCOMPARE(built, 0);
    Counter *first = provider.read();
    QCOMPARE(provider.read(), first);
    QCOMPARE(built, 1);
}

void ProviderKindsTest::disposeHookRunsOnlyWhenDiscarded()
{
    // Declared outside the inner block, because the hook writes to it while the providers are
    // destroyed at that block's closing brace.
    QStringList disposed;
    {
        SharedProvider<Counter> unused([] { return std::make_unique<Counter>(); },
                                       [&disposed](Counter &) { disposed << "unused"; });
        SharedProvider<Counter> used([] { return std::make_unique<Counter>(); },
                                     [&disposed](Counter &c) { disposed << QString::number(c.value); });
        // The 7 is written through the pointer read() gave, so finding "7" in the list shows that
        // the hook got that same object, still alive.
        used.read()->value = 7;
        QVERIFY(disposed.isEmpty());
    }
    // Nothing was made for the unused provider, so nothing is disposed.
    QCOMPARE(disposed, QStringList{"7"});
}

void ProviderKindsTest::controllerNotifiesOnEveryReplacement()
{
    FakeController controller;
    QSignalSpy spy(&controller, &Notifier::stateChanged);
    controller.report("loading");
    controller.report("loading"); // equal content still notifies
    QCOMPARE(spy.count(), 2);
    QCOMPARE(controller.state().playback, "loading");
}

void ProviderKindsTest::derivedValueNotifiesOnlyOnChange()
{
    // Declared before the derived value that captures it by reference: locals are destroyed in
    // reverse order, so the lambda does not outlive its source.
    FakeController player;
    DerivedValue isPlaying([&player] { return QVariant(player.state().playback == "playing"); });
    QObject::connect(&player, &Notifier::stateChanged, &isPlaying, &DerivedValue::recompute);
    QSignalSpy spy(&isPlaying, &DerivedValue::valueChanged);

    // From "idle" to "loading" the comparison with "playing" stays false, so the count stays 0.
    // Then "playing" turns it true (1), "playing" again leaves it as it is (1), and "paused" turns
    // it false (2).
    player.report("loading");
    QCOMPARE(spy.count(), 0);
    player.report("playing");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(isPlaying.value(), true);
    player.report("playing");
    QCOMPARE(spy.count(), 1);
    player.report("paused");
    QCOMPARE(spy.count(), 2);
    QCOMPARE(isPlaying.value(), false);
}

void ProviderKindsTest::keyedEntriesAreMadeOnceAndKept()
{
    FakeController favourites; // playback holds a comma-separated id list here
    KeyedDerivedValue isFavorite(
            [&favourites](qint64 id) { return QVariant(favourites.state().playback.split(',').contains(QString::number(id))); },
            [&favourites](DerivedValue &entry) {
                // This link is how an entry learns of changes at all. With the entry as receiver,
                // Qt drops the connection when the entry is deleted.
                QObject::connect(&favourites, &Notifier::stateChanged, &entry, &DerivedValue::recompute);
            });

    DerivedValue *five = isFavorite.entry(5);
    QCOMPARE(isFavorite.entry(5), five);
    QCOMPARE(five->value(), false);
    QSignalSpy spy(five, &DerivedValue::valueChanged);
    DerivedValue *six = isFavorite.entry(6);
    favourites.report("5");
    QCOMPARE(spy.count(), 1);
    QCOMPARE(five->value(), true);
    QCOMPARE(six->value(), false);
    // An empty text splits into one empty string, which matches no id, so entry 5 falls back to
    // false. Both entries stay in the family: turning false is no reason to drop one.
    favourites.report("");
    QCOMPARE(isFavorite.size(), 2);
    QCOMPARE(five->value(), false);
}

void ProviderKindsTest::keyedEntriesNobodyHoldsInQmlAreLetGo()
{
    FakeController favourites;
    KeyedDerivedValue isFavorite(
            [&favourites](qint64 id) { return QVariant(favourites.state().playback == QString::number(id)); },
            [&favourites](DerivedValue &entry) {
                QObject::connect(&favourites, &Notifier::stateChanged, &entry, &DerivedValue::recompute);
            });
    QQmlEngine engine;
    EntryAsker asker(&isFavorite);
    // newQObject() makes the engine the owner of an object without a parent unless told otherwise.
    // The asker lives on the stack, so the engine must not delete it when it collects.
    QQmlEngine::setObjectOwnership(&asker, QQmlEngine::CppOwnership);
    engine.globalObject().setProperty("isFavorite", engine.newQObject(&asker));

    // Rows that came into view and went: a thousand entries asked for, one
    // still held (as the row in view holds its own).
    const QJSValue held = engine.evaluate(
            "for (let id = 1; id <= 1000; ++id) isFavorite.entry(id).value; var row = isFavorite.entry(7); row");
    QVERIFY2(!held.isError(), qPrintable(held.toString()));
    // Key 7 was asked for in the loop and again for row, yet counts once: 1000 entries, not 1001.
    QCOMPARE(isFavorite.size(), 1000);
    engine.collectGarbage();
    // The engine has let go of the others, but deletes them only later: one
    // asked for meanwhile is a new entry, never a null handed to QML.
    QCOMPARE(engine.evaluate("isFavorite.entry(3) !== null && isFavorite.entry(3).value === false").toBool(), true);
    // Takes the fresh entry for key 3 as well, leaving key 7 alone. The deletions happen later in
    // the event loop, so the size is awaited and not compared at once.
    engine.collectGarbage();
    QTRY_COMPARE(isFavorite.size(), 1);

    // The held one is the same object and still follows its source; a key
    // let go is made afresh, right, when asked again.
    DerivedValue *seven = qobject_cast<DerivedValue *>(held.toQObject());
    QCOMPARE(isFavorite.entry(7, &engine), seven);
    favourites.report("7");
    QCOMPARE(engine.evaluate("row.value").toBool(), true);
    QCOMPARE(engine.evaluate("isFavorite.entry(8).value").toBool(), false);
    favourites.report("8");
    QCOMPARE(engine.evaluate("isFavorite.entry(8).value").toBool(), true);
}

void ProviderKindsTest::oneShotLoadRunsOnce()
{
    int runs = 0;
    // The 20 ms wait keeps the load unfinished when the constructor returns, so loading() can be
    // seen as true and the spy is in place before the signal comes.
    OneShotLoad load([&runs]() -> QCoro::Task<QVariantList> {
        ++runs;
        QTimer timer;
        timer.start(20);
        co_await timer;
        co_return QVariantList{1, 2};
    });
    QVERIFY(load.loading());
    QSignalSpy spy(&load, &OneShotLoad::changed);
    QVERIFY(spy.wait(2000));
    QVERIFY(!load.loading());
    QCOMPARE(load.items(), (QVariantList{1, 2}));
    // Longer than the 20 ms one load takes, so a second run would show in runs or in the signal
    // count by now.
    QTest::qWait(50);
    QCOMPARE(runs, 1);
    QCOMPARE(spy.count(), 1);
}

void ProviderKindsTest::scopeHoldsOneApiServiceAndDisposesIt()
{
    auto scope = std::make_unique<ProviderScope>(ApiConfig(QStringLiteral("http://127.0.0.1:9")));
    QVERIFY(!scope->apiServiceProvider.exists());
    ApiService *api = scope->apiServiceProvider.read();
    QCOMPARE(scope->apiServiceProvider.read(), api);
    QCOMPARE(api->config().baseUrl(), "http://127.0.0.1:9");
    // A QPointer turns null when its object is destroyed, so the check after reset() follows no
    // dangling pointer.
    QPointer<ApiService> watch(api);
    scope.reset();
    QVERIFY(watch.isNull());
}

void ProviderKindsTest::scopeWiresDerivedValuesToTheirControllers()
{
    ScriptedServer server;
    server.answerJson("/api/radio/stations/7", R"({"data":{"id":7,"name":"Seven","url":"u"}})");
    QTemporaryDir dir;
    FakePlayer *player = nullptr;
    ScopeOptions options{.preferencesPath = dir.filePath("preferences.json"), .makePlayer = playingFakePlayers(player)};
    ProviderScope scope(ApiConfig(server.baseUrl()), options);

    DerivedValue *isPlaying = scope.isPlayingProvider.read();
    DerivedValue *current = scope.currentStationProvider.read();
    QCOMPARE(isPlaying->value(), QVariant(false));
    QVERIFY(!current->value().isValid());
    QSignalSpy playingChanges(isPlaying, &DerivedValue::valueChanged);
    RadioStation seven;
    seven.stationId = 7;
    seven.url = "http://127.0.0.1:9/7";
    QCoro::waitFor(scope.playerProvider.read()->play(seven));
    QTRY_COMPARE(isPlaying->value(), QVariant(true));
    QCOMPARE(playingChanges.size(), 1);
    QCOMPARE(current->value().value<RadioStation>().id(), 7);

    // Taken before the toggle: this same entry has to turn true through its link to the favourites
    // controller, without being asked for anew.
    DerivedValue *favorite = scope.isFavoriteProvider.read()->entry(7);
    QCOMPARE(favorite->value(), QVariant(false));
    QCoro::waitFor(scope.favoritesProvider.read()->toggleFavorite(7));
    QCOMPARE(favorite->value(), QVariant(true));
    QCOMPARE(scope.isFavoriteProvider.read()->entry(7), favorite);
    QCOMPARE(scope.hasVotedProvider.read()->entry(7)->value(), QVariant(false));
}

void ProviderKindsTest::registryReadsEachProviderOnFirstReach()
{
    int made = 0;
    SharedProvider<QObject> provider([&made] {
        ++made;
        return std::make_unique<QObject>();
    });
    ProviderRegistry registry;
    // Adding stores the name and the provider but must not read it, so made stays 0 until the
    // first reach().
    registry.add("thing", provider);
    QCOMPARE(made, 0);
    QObject *thing = registry.reach<QObject>("thing");
    QCOMPARE(made, 1);
    QCOMPARE(thing, provider.read());
    QCOMPARE(registry.reach<QObject>("thing"), thing);
    QCOMPARE(made, 1);
    // A name that is not there, or the wrong type, reaches nothing.
    QVERIFY(!registry.reach<QObject>("other"));
    // The thing is a plain QObject, so asking for a DerivedValue under its name gives null and not
    // a miscast pointer.
    QVERIFY(!registry.reach<DerivedValue>("thing"));
}

// Every object the screens reach through the bridge is under the name the
// bridge asks for, with the type it expects.
void ProviderKindsTest::everyObjectOfTheBridgeIsInTheRegistry()
{
    QTemporaryDir dir;
    ProviderScope scope(ApiConfig("http://127.0.0.1:9"), {.preferencesPath = dir.filePath("preferences.json"),
                                                           .makePlayer = [] { return std::make_unique<FakePlayer>(); }});
    AppBridge bridge(&scope.registry(), scope.config(), nullptr, AppBridge::localRequests(&scope.registry()));
    const QMetaObject *meta = bridge.metaObject();
    int objects = 0;
    // Starting at propertyOffset() leaves out inherited properties, such as QObject's objectName.
    for (int i = meta->propertyOffset(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!(property.metaType().flags() & QMetaType::PointerToQObject))
            continue;
        ++objects;
        QVERIFY2(property.read(&bridge).value<QObject *>(), property.name());
    }
    // A fixed count catches an object property that is lost or changes to a plain type, which the
    // loop alone would pass over. Adding an object to the bridge means raising it.
    QCOMPARE(objects, 18);
    QVERIFY(bridge.isFavorite(7));
    QVERIFY(bridge.hasVoted(7));
}

void ProviderKindsTest::failedFilterListIsEmptyForTheRun()
{
    ScriptedServer server; // answers 404 to everything
    QTemporaryDir dir;
    ProviderScope scope(ApiConfig(server.baseUrl()), {.preferencesPath = dir.filePath("preferences.json")});
    OneShotLoad *countries = scope.countriesProvider.read();
    QVERIFY(countries->loading());
    QTRY_VERIFY(!countries->loading());
    QCOMPARE(countries->items(), QVariantList());
    QCOMPARE(scope.countriesProvider.read(), countries);
    // Gives a repeated request time to show up: a failed load must not be tried again, nor may the
    // second read above start one.
    QTest::qWait(50);
    QCOMPARE(server.requests().size(), 1);
}

void ProviderKindsTest::baseUrlSetting_data()
{
    // The rows spell out the rule: https to a named host, http only to a loopback host, and
    // nothing beyond scheme, host and port. A trailing slash is accepted and dropped, so paths can
    // be appended directly.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // empty: rejected
    QTest::newRow("https") << "https://catalogue.example" << "https://catalogue.example";
    QTest::newRow("https with port and slash") << "https://catalogue.example:8443/" << "https://catalogue.example:8443";
    QTest::newRow("loopback http") << "http://127.0.0.1:8765" << "http://127.0.0.1:8765";
    QTest::newRow("localhost http") << "http://localhost:8765" << "http://localhost:8765";
    QTest::newRow("ipv6 loopback http") << "http://[::1]:8765" << "http://[::1]:8765";
    QTest::newRow("plain http elsewhere") << "http://catalogue.example" << "";
    QTest::newRow("other scheme") << "ftp://catalogue.example" << "";
    QTest::newRow("file") << "file:///etc/passwd" << "";
    QTest::newRow("path") << "https://catalogue.example/api" << "";
    QTest::newRow("query") << "https://catalogue.example?x=1" << "";
    QTest::newRow("user info") << "https://user:pw@catalogue.example" << "";
    QTest::newRow("relative") << "catalogue.example" << "";
    QTest::newRow("empty") << "" << "";
}

void ProviderKindsTest::baseUrlSetting()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QString why;
    const auto url = ApiConfig::validBaseUrl(text, &why);
    // A refused text yields no value, which value_or() turns into the empty string the table uses
    // for it.
    QCOMPARE(url.value_or(QString()), expected);
    QCOMPARE(why.isEmpty(), url.has_value());
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. An id that passed
    // through a double on its way into the address would come out as 9007199254740992.
    if (url)
        QCOMPARE(ApiConfig(*url).favicon(9007199254740993LL), *url + "/api/radio/stations/9007199254740993/favicon");
}

void ProviderKindsTest::deploymentFile()
{
    QTemporaryDir dir;
    const QString ini = dir.filePath("tavuro-radio.ini");
    // The file does not exist yet, and that is no error: the built-in address is used.
    QCOMPARE(ApiConfig::fromDeploymentFile(ini).baseUrl(), ApiConfig::builtInBaseUrl());

    QFile file(ini);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("[server]\nbaseUrl=http://127.0.0.1:8765/\n");
    file.close();
    QCOMPARE(ApiConfig::fromDeploymentFile(ini).baseUrl(), "http://127.0.0.1:8765");

    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write("[server]\nbaseUrl=http://catalogue.example\n");
    file.close();
    // Has to be registered before the call that warns. The test fails if the warning does not
    // come, so this also checks that a refused address is reported and not dropped in silence.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("^\\[Main\\] Ignoring server baseUrl in .*must use https"));
    QCOMPARE(ApiConfig::fromDeploymentFile(ini).baseUrl(), ApiConfig::builtInBaseUrl());
}

QTEST_GUILESS_MAIN(ProviderKindsTest)
#include "tst_providerkinds.moc"
