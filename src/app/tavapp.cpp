#include "tavapp.h"
#include "applog.h"

#include "desktop/appidentity.h"
#include "desktop/freememory.h"
#include "desktop/graphicscheck.h"
#include "desktop/keepawake.h"
#include "desktop/mediacontrolsservice.h"
#include "desktop/singleinstance.h"
#include "desktop/songnotifications.h"
#include "desktop/windowsservice.h"
#include "playback/mpvstreamplayer.h"
#include "providerscope.h"
#include "translations.h"
#include "ui/appbridge.h"
#include "ui/flatelevation.h"
#include "ui/windowmemory.h"
#include "ui/stationimageprovider.h"

#include <QApplication>
#include <QDir>
#include <QFontDatabase>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QPointer>
#include <QQmlApplicationEngine>
#include <QQuickImageResponse>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>
#include <QTimer>

#include <QCoro/QCoroQml>
#include <QCoro/QCoroSignal>

namespace {

// Station pictures are kept on disk between runs.
constexpr qint64 ImageCacheBytes = 50 * 1024 * 1024;

// How long a window hidden in the tray keeps its pages; tests shorten it
// through TAVURO_HIDDEN_PAGES_MS.
std::chrono::milliseconds pagesKeptWhileHidden()
{
    bool ok = false;
    const int ms = qEnvironmentVariableIntValue("TAVURO_HIDDEN_PAGES_MS", &ok);
    return ok && ms >= 0 ? std::chrono::milliseconds(ms) : std::chrono::seconds(30);
}

// Hidden in the tray, the window lets go of its graphics and its scene, and
// the memory they held goes back to the system once the render thread has
// given it up; left hidden for a while, it lets go of its pages too, as the
// listener who closed it to the tray is not coming straight back. All are
// made again on show.
void letGoWhileHidden(QQuickWindow *window, QQmlEngine &engine)
{
    window->setPersistentGraphics(false);
    window->setPersistentSceneGraph(false);
    auto *pagesGo = new QTimer(window);
    pagesGo->setSingleShot(true);
    pagesGo->setInterval(pagesKeptWhileHidden());
    QObject::connect(pagesGo, &QTimer::timeout, window, [window, &engine] {
        if (window->isVisible())
            return;
        qCInfo(lcApp) << "[Window] Hidden for a while: its pages are let go";
        window->setProperty("pagesWanted", false);
        // The pages are deleted on the next turn of the event loop; what
        // they held is collected, and their components dropped, after it.
        QTimer::singleShot(1000, window, [window, &engine] {
            if (window->isVisible())
                return;
            engine.collectGarbage();
            engine.trimComponentCache();
            // Objects the collection let go are deleted on the next turn;
            // then their scene nodes can go too, where the window
            // keeps its scene while hidden.
            QTimer::singleShot(0, window, [window] {
                if (window->isVisible())
                    return;
                releaseDeletedItemsWhileHidden(window);
                giveBackIdleMemory();
            });
        });
    });
    QObject::connect(window, &QWindow::visibleChanged, window, [window, pagesGo](bool visible) {
        if (visible) {
            pagesGo->stop();
            if (window->property("pagesWanted").toBool()) {
                qCInfo(lcApp) << "[Window] Shown again";
                return;
            }
            qCInfo(lcApp) << "[Window] Shown again: its pages are made afresh";
            window->setProperty("pagesWanted", true);
            return;
        }
        window->releaseResources();
        pagesGo->start();
        QTimer::singleShot(1000, window, [window] {
            if (!window->isVisible())
                giveBackIdleMemory();
        });
    });
}

std::unique_ptr<QNetworkAccessManager> imageNetwork()
{
    auto network = std::make_unique<QNetworkAccessManager>();
    auto *cache = new QNetworkDiskCache(network.get());
    cache->setCacheDirectory(
        QStandardPaths::writableLocation(QStandardPaths::CacheLocation) + QStringLiteral("/images"));
    cache->setMaximumCacheSize(ImageCacheBytes);
    network->setCache(cache);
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

namespace TavApp {

int run(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    // Widgets only for the tray icon's menu.
    QApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tavuro Radio"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tavuro"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavuro Radio"));

    // A small picture can claim a huge decode; no station picture needs more.
    QImageReader::setAllocationLimit(64);
    QFontDatabase::addApplicationFont(QStringLiteral(":/Tavuro/fonts/MaterialIcons-Regular.ttf"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Text drawn from the system's own glyphs, as desktop programs do: sharp
    // at the small sizes the rows use, and cheaper to draw in every frame of
    // a scroll than signed-distance-field text.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);

    declareAppIdentity();
    // Texts, numbers and dates are English (United States) whatever the system's locale.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    // The words, though, are in the listener's language where the app has it.
    Translations translations;
    const QString language = translations.install(QLocale::system().uiLanguages());
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Tavuro/qml/assets/icons/app_icon.png")));

    // A second start hands its arguments to the first and ends here, before
    // any window, tray icon or provider: two copies would each write back
    // their own idea of the preferences.
    SingleInstance instance;
    if (instance.claim(QCoreApplication::arguments().mid(1)) == SingleInstance::Role::Later)
        return 0;
    // Whether the window can be drawn the system's default way; checked
    // while the rest starts up, answered before the window is made.
    GraphicsCheck graphics;

    WindowsService *windows = WindowsService::instance();
    QCoro::waitFor(windows->init());
    QObject::connect(&instance, &SingleInstance::handedOver, windows, [windows] { windows->showWindow(); });

    const ApiConfig config = ApiConfig::fromDeployment();
    auto *media = new MediaControlsService(systemMediaControls(), config.baseUrl(), systemMediaControlsDelay(), &app);
    mediaNotificationService = media;
    QCoro::waitFor(media->init());

    // The pictures of the screens, and of the song notices.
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

    QCoro::Qml::registerTypes();
    graphics.choose();
    QQmlApplicationEngine engine;
    FlatElevation::installWhereNeeded(&engine);
    engine.setUiLanguage(language);
    engine.addImageProvider(QStringLiteral("station"), images);
    AppBridge::attach(&engine, &scope.registry(), &scope.config(), images);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Tavuro/qml/Main.qml")));
    // The player is first needed when the home screen replaces the splash.
    // Its library is opened once the first frame is up: opening it earlier
    // would hold the loader lock while Qt opens its own plug-ins.
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
        windows->attachWindow(window);
        letGoWhileHidden(window, engine);
        giveBackMemoryWhenStill(window, &giveBackFreedMemory, std::chrono::seconds(1));
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, &MpvStreamPlayer::preloadLibrary, Qt::SingleShotConnection);
    }
    return QApplication::exec();
}

} // namespace TavApp
