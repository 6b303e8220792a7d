#include "tavapp.h"
#include "applog.h"

#include "desktop/appidentity.h"
#include "desktop/mediacontrolsservice.h"
#include "desktop/singleinstance.h"
#include "desktop/windowsservice.h"
#include "playback/mpvstreamplayer.h"
#include "providerscope.h"
#include "ui/appbridge.h"
#include "ui/stationimageprovider.h"

#include <QDir>
#include <QFontDatabase>
#include <QApplication>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkDiskCache>
#include <QQmlApplicationEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QStandardPaths>

#include <QCoro/QCoroQml>

namespace {

// Station pictures are kept on disk between runs.
constexpr qint64 ImageCacheBytes = 50 * 1024 * 1024;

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
    QGuiApplication::setWindowIcon(QIcon(QStringLiteral(":/Tavuro/qml/assets/icons/app_icon.png")));

    // A second start hands its arguments to the first and ends here, before
    // any window, tray icon or provider: two copies would each write back
    // their own idea of the preferences.
    SingleInstance instance;
    if (instance.claim(QCoreApplication::arguments().mid(1)) == SingleInstance::Role::Later)
        return 0;

    WindowsService *windows = WindowsService::instance();
    QCoro::waitFor(windows->init());
    QObject::connect(&instance, &SingleInstance::handedOver, windows, [windows] { windows->showWindow(); });

    const ApiConfig config = ApiConfig::fromDeployment();
    auto *media = new MediaControlsService(systemMediaControls(), config.baseUrl(), systemMediaControlsDelay(), &app);
    mediaNotificationService = media;
    QCoro::waitFor(media->init());
    windows->exitCleanup = [media]() -> QCoro::Task<> {
        qCInfo(lcApp).noquote() << QStringLiteral("[Main] Running exit cleanup...");
        co_await media->dispose();
        qCInfo(lcApp).noquote() << QStringLiteral("[Main] Exit cleanup complete");
    };

    // The scope wires the desktop to the player and the sleep timer.
    ScopeOptions options{.windowControls = windows,
        .windows = windows,
        .mediaControls = media,
        .sleepTimings = SleepTimer::fromEnvironment()};
    ProviderScope scope(config, std::move(options));
    qCInfo(lcApp).noquote() << QStringLiteral("[Main] Catalogue server: ") + scope.config().baseUrl();

    QCoro::Qml::registerTypes();
    QQmlApplicationEngine engine;
    const std::unique_ptr<QNetworkAccessManager> network = imageNetwork();
    auto *images = new StationImageProvider(network.get());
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
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, &MpvStreamPlayer::preloadLibrary, Qt::SingleShotConnection);
    }
    return QApplication::exec();
}

} // namespace TavApp
