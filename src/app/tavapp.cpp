#include "tavapp.h"

#include "playback/mpvstreamplayer.h"
#include "providerscope.h"
#include "ui/appbridge.h"
#include "ui/stationimageprovider.h"

#include <QDir>
#include <QFontDatabase>
#include <QGuiApplication>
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
    QGuiApplication app(argc, argv);
    QGuiApplication::setApplicationName(QStringLiteral("Tavuro Radio"));
    QGuiApplication::setOrganizationName(QStringLiteral("Tavuro"));
    QGuiApplication::setApplicationDisplayName(QStringLiteral("Tavuro Radio"));

    // A small picture can claim a huge decode; no station picture needs more.
    QImageReader::setAllocationLimit(64);
    QFontDatabase::addApplicationFont(QStringLiteral(":/Tavuro/fonts/MaterialIcons-Regular.ttf"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    // The single-instance guard, the window and tray service and the media
    // controls start here, before the scope, when they arrive.

    ProviderScope scope(ApiConfig::fromDeployment());
    qInfo().noquote() << QStringLiteral("[Main] Catalogue server: ") + scope.config().baseUrl();

    QCoro::Qml::registerTypes();
    QQmlApplicationEngine engine;
    const std::unique_ptr<QNetworkAccessManager> network = imageNetwork();
    auto *images = new StationImageProvider(network.get());
    engine.addImageProvider(QStringLiteral("station"), images);
    AppBridge::attach(&engine, &scope, images);
    engine.addImportPath(QStringLiteral("qrc:/"));
    QObject::connect(
        &engine, &QQmlApplicationEngine::objectCreationFailed, &app, [] { QCoreApplication::exit(1); },
        Qt::QueuedConnection);
    engine.load(QUrl(QStringLiteral("qrc:/Tavuro/qml/Main.qml")));
    // The player is first needed when the home screen replaces the splash.
    // Its library is opened once the first frame is up: opening it earlier
    // would hold the loader lock while Qt opens its own plug-ins.
    if (auto *window = qobject_cast<QQuickWindow *>(engine.rootObjects().value(0))) {
        QObject::connect(
            window, &QQuickWindow::frameSwapped, &app, &MpvStreamPlayer::preloadLibrary, Qt::SingleShotConnection);
    }
    return QGuiApplication::exec();
}

} // namespace TavApp
