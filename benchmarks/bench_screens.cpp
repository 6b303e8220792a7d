// Time from asking for a page to its first frame on screen: the player screen
// and the search screen beside an empty page, opened through the app's own
// page stack in the same warm window, in alternating rounds; medians and the
// ratio to the empty page. And in a desktop-sized window, the player pane
// beside the list going from "Nothing playing" to the station chosen, beside
// an empty page pushed on that window's stack. And the favourites tab with
// 500 favourites and 500 stations of one's own, beside the same empty page.
// Run through screens_bench.sh, which gives it a display.
//
// Not measured: the slide and fade transitions (equal for every page, and
// their first frame does not show the page whole), and pictures that arrive
// after the first frame (the station's icon is in the image cache after the
// first round). The player screen is made in the background when the first
// station plays and then kept, so its opening here is the app's opening.
#include "app/providerscope.h"
#include "desktop/graphicscheck.h"
#include "catalogueserver.h"
#include "localstate/ownstations.h"
#include "samplecatalogue.h"
#include "playback/streamplayer.h"
#include "ui/appbridge.h"
#include "ui/flatelevation.h"
#include "ui/stationimageprovider.h"
#include "ui/windowlook.h"

#include <QElapsedTimer>
#include <QFile>
#include <QEventLoop>
#include <QGuiApplication>
#include <QNetworkAccessManager>
#include <QQmlApplicationEngine>
#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTemporaryDir>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <QCoro/QCoroQml>

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <map>

Q_IMPORT_QML_PLUGIN(TavuroPlugin)

namespace {

// Reports a live stream as playing at once, so the player screen shows a
// station, its state and its now-playing record as it does while playing.
class PlayingPlayer : public StreamPlayer
{
public:
    StreamPlayerState currentState() const override { return m_state; }
    double volume() const override { return 0.7; }
    QCoro::Task<> stop() override { co_return; }
    QCoro::Task<> setSource(QString) override { co_return; }
    QCoro::Task<> play() override
    {
        m_state = {true, ProcessingPhase::ready};
        Q_EMIT stateChanged(m_state);
        co_return;
    }
    QCoro::Task<> pause() override { co_return; }
    QCoro::Task<> setVolume(double) override { co_return; }

private:
    StreamPlayerState m_state;
};

// The app's own page stack with its home screen and its ready-made player
// screen, its pages changing at once (as they do with animations off), so
// the first frame after the ask shows the whole page.
const char Scene[] = R"(
import QtQuick
import QtQuick.Controls
import Tavuro

ApplicationWindow {
    width: 400
    height: 700
    visible: true
    color: Theme.background

    function open(kind) {
        if (kind === "player")
            router.openPlayer()
        else if (kind === "search")
            router.openSearch()
        else if (kind === "favorites")
            router.get(0).selectedTab = 1
        else
            router.openPage(empty, "default")
    }
    function close() {
        router.get(0).selectedTab = 0
        router.closePage()
    }
    function favoritesShown() { return App.favoriteList.count + " favourites, " + App.ownStations.count + " own" }
    function busy() { return router.busy }

    Binding { target: Theme; property: "animationsAllowed"; value: false }
    Router { id: router; anchors.fill: parent }
    Component { id: empty; Page { background: Rectangle { color: Theme.background } } }
}
)";

// The whole window as the app has it at 1280 x 800: the list and, beside it,
// the player pane, here told when a station is chosen and when not.
const char WideScene[] = R"(
import QtQuick
import QtQuick.Controls
import Tavuro

ApplicationWindow {
    width: 1280
    height: 800
    visible: true
    color: Theme.background

    function open(kind) {
        if (kind === "pane")
            workspace.hasStation = true
        else
            workspace.router.openPage(empty, "default")
    }
    function close() {
        if (workspace.router.depth > 1)
            workspace.router.closePage()
        else
            workspace.hasStation = false
    }
    function busy() { return workspace.router.busy }

    Binding { target: Theme; property: "animationsAllowed"; value: false }
    Workspace { id: workspace; anchors.fill: parent; hasStation: false }
    Component { id: empty; Page { background: Rectangle { color: Theme.background } } }
}
)";

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString rendererName(QQuickWindow *window)
{
    switch (window->rendererInterface()->graphicsApi()) {
    case QSGRendererInterface::Software: return QStringLiteral("the software renderer");
    case QSGRendererInterface::OpenGL: return QStringLiteral("OpenGL");
    case QSGRendererInterface::Vulkan: return QStringLiteral("Vulkan");
    default: return QStringLiteral("the default graphics API");
    }
}

void waitFrame(QQuickWindow *window)
{
    QEventLoop loop;
    QObject::connect(window, &QQuickWindow::frameSwapped, &loop, &QEventLoop::quit);
    QTimer::singleShot(2000, &loop, &QEventLoop::quit);
    window->update();
    loop.exec();
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(3, atoi(argv[1])) : 15;
    // Drawn as the app draws its window on this machine: its look, and its
    // choice of renderer (here, without a graphics device, in software).
    useWindowLook();
    GraphicsCheck graphics;
    const QString software = graphics.choose();
    QCoro::Qml::registerTypes();

    QTemporaryDir dir;
    QNetworkAccessManager network;
    CatalogueServer server{QStringLiteral(TAVURO_MEDIA_DIR)};
    constexpr int Favorites = 500;
    constexpr int Own = 500;
    server.catalogue() = SampleCatalogue(2 * Favorites);
    server.listen();
    {
        QStringList ids;
        for (int i = 0; i < Favorites; ++i)
            ids << QString::number(1000 + 2 * i);
        QFile prefs(dir.filePath(QStringLiteral("preferences.json")));
        if (!prefs.open(QIODevice::WriteOnly))
            return 1;
        prefs.write(R"({"tavuro.tav_favorites":"[)" + ids.join(',').toUtf8() + R"(]"})");
    }
    ProviderScope scope(ApiConfig(server.baseUrl()),
        ScopeOptions{.preferencesPath = dir.filePath(QStringLiteral("preferences.json")),
            .makePlayer = [] { return std::make_unique<PlayingPlayer>(); }});

    for (int i = 0; i < Own; ++i)
        (void)scope.ownStationsProvider.read()->add(QStringLiteral("My station %1").arg(i),
            QStringLiteral("http://127.0.0.1:9/own/%1.mp3").arg(i));

    QQmlApplicationEngine engine;
    FlatElevation::installWhereNeeded(&engine);
    engine.addImportPath(QStringLiteral("qrc:/"));
    auto *images = new StationImageProvider(&network);
    engine.addImageProvider(QStringLiteral("station"), images);
    AppBridge::attach(&engine, &scope.registry(), &scope.config(), images, nullptr);
    engine.loadData(Scene);
    engine.loadData(WideScene);
    auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0));
    auto *wideWindow = qobject_cast<QQuickWindow *>(engine.rootObjects().value(1));
    if (!window || !wideWindow) {
        std::fprintf(stderr, "the scene did not load\n");
        return 1;
    }

    // A station playing with its now-playing record, as when the user opens
    // the player screen from the mini player.
    const std::optional<RadioStation> station = QCoro::waitFor(scope.apiServiceProvider.read()->getStationById(1000));
    if (!station) {
        std::fprintf(stderr, "the catalogue has no station 1000\n");
        return 1;
    }
    scope.playerProvider.read()->play(*station);
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 3000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    QVariant loaded;
    QMetaObject::invokeMethod(window, "favoritesShown", Q_RETURN_ARG(QVariant, loaded));

    // Each kind: the window it opens in and what that window is asked to open.
    struct Kind
    {
        const char *name;
        QQuickWindow *window;
        const char *open;
    };
    const Kind kinds[] = {{"empty", window, "empty"}, {"player", window, "player"}, {"search", window, "search"},
        {"favorites", window, "favorites"}, {"wide empty", wideWindow, "empty"}, {"pane", wideWindow, "pane"}};
    constexpr int kindCount = int(std::size(kinds));
    std::map<std::string, std::vector<double>> times;
    auto measure = [&](const Kind &kind) {
        QQuickWindow *shown = kind.window;
        waitFrame(shown);
        QElapsedTimer clock;
        clock.start();
        QMetaObject::invokeMethod(shown, "open", Q_ARG(QVariant, QString::fromLatin1(kind.open)));
        waitFrame(shown);
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        QMetaObject::invokeMethod(shown, "close");
        for (QVariant busy = true; busy.toBool();) {
            waitFrame(shown);
            QMetaObject::invokeMethod(shown, "busy", Q_RETURN_ARG(QVariant, busy));
        }
        waitFrame(shown);
        return ms;
    };
    for (const Kind &kind : kinds) // one unmeasured round: types compiled, pictures cached
        measure(kind);
    for (int round = 0; round < rounds; ++round) {
        for (int i = 0; i < kindCount; ++i) {
            const Kind &kind = kinds[(round + i) % kindCount];
            times[kind.name].push_back(measure(kind));
        }
    }

    std::printf("open to first frame, median of %d alternating rounds, drawn %s\n", rounds,
        software.isEmpty() ? qPrintable(QStringLiteral("through %1").arg(rendererName(window)))
                           : qPrintable(QStringLiteral("in software: %1").arg(software)));
    const double anchor = median(times["empty"]);
    std::printf(" in a 400 x 700 window:\n  empty page (the anchor): %.2f ms\n", anchor);
    for (const char *kind : {"player", "search"}) {
        const double m = median(times[kind]);
        std::printf("  %-6s screen: %.2f ms, %.2fx the empty page (goal: at most 1.5x)\n", kind, m, m / anchor);
    }
    const double favorites = median(times["favorites"]);
    std::printf("  favourites tab (%s): %.2f ms, %.2fx the empty page (goal: at most 1.5x)\n",
        qPrintable(loaded.toString()), favorites, favorites / anchor);
    const double wideAnchor = median(times["wide empty"]);
    const double pane = median(times["pane"]);
    std::printf(" in a 1280 x 800 window, the list beside the player:\n  empty page (the anchor): %.2f ms\n", wideAnchor);
    std::printf("  player pane (a station chosen): %.2f ms, %.2fx the empty page (goal: at most 1.5x)\n", pane,
                pane / wideAnchor);
    return 0;
}
