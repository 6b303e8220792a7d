#include "tavapp.h"
#include "applog.h"

#include "desktop/appidentity.h"
#include "desktop/freememory.h"
#include "desktop/graphicscheck.h"
#include "desktop/keepawake.h"
#include "desktop/linkplace.h"
#include "desktop/mediacontrolsservice.h"
#include "desktop/singleinstance.h"
#include "desktop/songnotifications.h"
#include "desktop/traywindow.h"
#include "desktop/windowsservice.h"
#include "playback/mpvstreamplayer.h"
#include "core/remotehost.h"
#include "core/remotelink.h"
#include "core/testhooks.h"
#include "providerscope.h"
#include "remoterecords.h"
#include "sharedobjects.h"
#include "translations.h"
#include "windowevent.h"
#include "windowprocess.h"
#include "windowscope.h"
#include "ui/appbridge.h"
#include "ui/flatelevation.h"
#include "ui/windowlook.h"
#include "ui/windowmemory.h"
#include "ui/stationimageprovider.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickImageResponse>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroQml>
#include <QCoro/QCoroSignal>

namespace {

// How long a window hidden in the tray keeps its pages; the tests' build
// shortens it through TAVURO_HIDDEN_PAGES_MS.
std::chrono::milliseconds pagesKeptWhileHidden()
{
    const std::optional<int> ms = TestHooks::milliseconds("TAVURO_HIDDEN_PAGES_MS");
    return ms ? std::chrono::milliseconds(*ms) : std::chrono::seconds(30);
}

// The secret the player gave this window for its link: one line on the
// standard input it handed over, which no other process can read.
QByteArray secretFromPlayer()
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return {};
    const QByteArray line = input.readLine(WindowProcess::SecretLineLimit).trimmed();
    return QByteArray::fromHex(line);
}

// The window in its own process, following the player's process: shown when
// the player asks (the tray, a second start, the media controls), hidden in
// the tray on close or minimise by the player's rules, and ended once hidden
// for a while, as the listener who closed it to the tray is not coming
// straight back; the player's process starts it again on show.
class WindowSide : public QObject
{
public:
    WindowSide(QQuickWindow *window, RemoteLink *link, WindowScope *scope)
        : QObject(window)
        , m_window(window)
        // Closed for good: the whole app ends, the player first.
        , m_tray(new TrayWindow(window, [link] { link->send(WindowEvent::Quit); }))
    {
        m_ending.setSingleShot(true);
        m_ending.setInterval(pagesKeptWhileHidden());
        connect(&m_ending, &QTimer::timeout, this, [this] {
            if (m_window->isVisible())
                return;
            qCInfo(lcApp) << "[Window] Hidden for a while: its pages are let go and its process ends";
            QCoreApplication::exit(0);
        });
        connect(window, &QWindow::visibleChanged, this, [this, scope](bool visible) {
            if (visible) {
                m_ending.stop();
                return;
            }
            // What the listener leaves is handed to the player now: this
            // process may not be here when the window is next shown.
            QVariant screen;
            QMetaObject::invokeMethod(m_window, "screenState", Q_RETURN_ARG(QVariant, screen));
            scope->keepView(screen.toMap());
            m_window->releaseResources();
            m_ending.start();
        });
        connect(window, &QWindow::activeChanged, this, [this, link] { link->send(WindowEvent::Active, {m_window->isActive()}); });
        connect(link, &RemoteLink::eventReceived, this, [this](quint16 event, const QVariantList &arguments) {
            if (WindowEvent(event) == WindowEvent::Show)
                m_tray->show();
            else if (WindowEvent(event) == WindowEvent::Rules)
                m_tray->setRules({.preventClose = arguments.value(0).toBool(),
                    .minimizeToTray = arguments.value(1).toBool(),
                    .tray = arguments.value(2).toBool()});
        });
    }

private:
    QQuickWindow *m_window;
    TrayWindow *m_tray;
    QTimer m_ending;
};

std::unique_ptr<QNetworkAccessManager> imageNetwork()
{
    auto network = std::make_unique<QNetworkAccessManager>();
    network->setCache(StationImageProvider::diskCache(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images"), network.get()));
    return network;
}

// A station's icon for its song notices, fetched as the screens fetch it
// (through the disk cache, within the picture limits); null for none.
QCoro::Task<QImage> stationPicture(QPointer<StationImageProvider> images, ApiConfig config, RadioStation station)
{
    if (!images || !RadioStation::isCatalogueId(station.id()) || station.faviconText().isEmpty())
        co_return QImage();
    const QString source = StationImageProvider::sourceFor(QUrl(config.favicon(station.id())));
    const QString prefix = QStringLiteral("image://station/");
    if (!source.startsWith(prefix))
        co_return QImage();
    std::unique_ptr<QQuickImageResponse> response(
        images->requestImageResponse(source.mid(prefix.size()), QSize(128, 128)));
    QPointer<QQuickImageResponse> watched(response.get());
    co_await qCoro(response.get(), &QQuickImageResponse::finished, ImageLimits::Deadline + std::chrono::seconds(5));
    if (!watched || !response->errorString().isEmpty())
        co_return QImage();
    std::unique_ptr<QQuickTextureFactory> texture(response->textureFactory());
    co_return texture ? texture->image() : QImage();
}

} // namespace

namespace {

// The screens: the window's own process, on the player's link.
int runWindow(QGuiApplication &app, const QString &language, const QString &linkName, bool firstOfRun)
{
    useWindowLook();
    // Whether the window can be drawn the system's default way; checked
    // while the rest starts up, answered before the window is made.
    GraphicsCheck graphics;

    RemoteRecords::registerAll();
    RemoteLink link;
    if (!link.open(linkName, secretFromPlayer(), std::chrono::seconds(10))) {
        qCWarning(lcApp).noquote() << QStringLiteral("[Main] The player did not answer the window");
        return 1;
    }
    // The window goes with the player.
    QObject::connect(&link, &RemoteLink::disconnected, &app, [] { QCoreApplication::exit(0); });
    WindowScope scope(ApiConfig::fromDeployment(), &link);

    const std::unique_ptr<QNetworkAccessManager> network = imageNetwork();
    auto *images = new StationImageProvider(network.get());
    QCoro::Qml::registerTypes();
    graphics.choose();
    QQmlApplicationEngine engine;
    FlatElevation::installWhereNeeded(&engine);
    engine.setUiLanguage(language);
    engine.addImageProvider(QStringLiteral("station"), images);
    AppBridge::attach(&engine, &scope.registry(), &scope.config(), images, scope.requests());
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    // The splash is for the start of the app, not for each window after.
    QVariantMap initial;
    if (!firstOfRun)
        initial.insert(QStringLiteral("splashWanted"), false);
    // The screens begin where the last window of the run left them.
    const QVariantMap kept = scope.keptScreen();
    if (!kept.isEmpty())
        initial.insert(QStringLiteral("keptScreen"), kept);
    engine.setInitialProperties(initial);
    engine.load(QUrl(QStringLiteral("qrc:/Tavuro/qml/Main.qml")));
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
        new WindowSide(window, &link, &scope);
        giveBackMemoryWhenStill(window, &giveBackFreedMemory, std::chrono::seconds(1));
    }
    // Closed for good, the window waits for the player to end it.
    app.setQuitOnLastWindowClosed(false);
    return QGuiApplication::exec();
}

} // namespace

namespace TavApp {

int run(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    // Widgets only for the player's tray icon menu and file dialogs; the
    // window's process has neither.
    const bool windowSide = argc >= 3 && qstrcmp(argv[1], WindowProcess::WindowArgument) == 0;
    const std::unique_ptr<QGuiApplication> application
        = windowSide ? std::make_unique<QGuiApplication>(argc, argv) : std::make_unique<QApplication>(argc, argv);
    QGuiApplication &app = *application;
    QGuiApplication::setApplicationName(QStringLiteral("Tavuro Radio"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tavuro"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavuro Radio"));

    // A small picture can claim a huge decode; no station picture needs more.
    QImageReader::setAllocationLimit(64);
    declareAppIdentity();
    // Texts, numbers and dates are English (United States) whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The words, though, are in the listener's language where the app has it.
    Translations translations;
    const QString language = translations.install(QLocale::system().uiLanguages());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Tavuro/qml/assets/icons/app_icon.png")));

    const QStringList arguments = QCoreApplication::arguments();
    if (windowSide)
        return runWindow(app, language, arguments.at(2),
            !arguments.mid(3).contains(QLatin1String(WindowProcess::ShownBeforeArgument)));

    // The player's process has no window of its own to quit with: a file
    // dialog it shows closing is not the end of the app.
    app.setQuitOnLastWindowClosed(false);
    // A second start hands its arguments to the first and ends here, before
    // any window, tray icon or provider: two copies would each write back
    // their own idea of the preferences.
    SingleInstance instance;
    if (instance.claim(arguments.mid(1)) == SingleInstance::Role::Later)
        return 0;

    WindowsService *windows = WindowsService::instance();
    QCoro::waitFor(windows->init());
    QObject::connect(&instance, &SingleInstance::handedOver, windows, [windows] { windows->showWindow(); });

    const ApiConfig config = ApiConfig::fromDeployment();
    auto *media = new MediaControlsService(systemMediaControls(), config.baseUrl(), systemMediaControlsDelay(), &app);
    mediaNotificationService = media;
    QCoro::waitFor(media->init());

    // The pictures of the song notices.
    const std::unique_ptr<QNetworkAccessManager> network = imageNetwork();
    auto *images = new StationImageProvider(network.get());
    auto *keepAwake = new KeepAwake(systemSleepInhibitor(), &app);
    auto *songs = new SongNotifications(
        systemDesktopNotifier([windows](const QString &title, const QString &text, const QImage &picture) {
            windows->showBalloon(title, text, picture);
        }),
        [windows] { return windows->isWindowActive(); },
        [images = QPointer(images), config](
            RadioStation station) { return stationPicture(images, config, std::move(station)); },
        &app);
    windows->exitCleanup = [media, keepAwake]() -> QCoro::Task<> {
        qCInfo(lcApp).noquote() << QStringLiteral("[Main] Running exit cleanup...");
        keepAwake->dispose();
        co_await media->dispose();
        qCInfo(lcApp).noquote() << QStringLiteral("[Main] Exit cleanup complete");
    };

    // The scope wires the desktop to the player and the sleep timer.
    ScopeOptions options{.windowControls = windows,
        .windows = windows,
        .mediaControls = media,
        .keepAwake = keepAwake,
        .songNotifications = songs,
        .sleepTimings = SleepTimer::fromEnvironment()};
    ProviderScope scope(config, std::move(options));
    qCInfo(lcApp).noquote() << QStringLiteral("[Main] Catalogue server: ") + scope.config().baseUrl();

    // The window's process reaches the scope's objects through this link;
    // this process stays the one that plays, records and keeps the files.
    RemoteRecords::registerAll();
    RemoteHost host(&LinkPlace::peerProcess);
    SharedObjects::share(host, scope.registry());
    // This process holds the claim: a link of this user's that no player
    // serves was left by one that was killed.
    LinkPlace::removeLeftovers(LinkPlace::folder(), RemoteHost::NamePrefix);
    if (!host.listen(LinkPlace::folder()))
        qCWarning(lcApp).noquote() << QStringLiteral("[Main] The window's link could not be opened");
    // Asked by the system to end, the app ends as from the tray's Exit.
    LinkPlace::onEndRequest([windows] { windows->exitApp(); });
    WindowProcess window(&host, windows);
    window.show();
    // The player's library is opened in the background while the window starts.
    QTimer::singleShot(0, &app, &MpvStreamPlayer::preloadLibrary);
    return QApplication::exec();
}

} // namespace TavApp
