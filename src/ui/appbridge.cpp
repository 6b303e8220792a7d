#include "appbridge.h"

#include "app/providerscope.h"
#include "sharetext.h"
#include "stationimageprovider.h"

#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>

namespace {

const char ScopeProperty[] = "tavuroScope";
const char ImagesProperty[] = "tavuroImages";
const QUrl MakerWebsite(QStringLiteral("https://tavuro.app"));

QCoro::Task<QVariant> fetchStation(ApiService *api, qint64 stationId)
{
    const std::optional<RadioStation> station = co_await api->getStationById(stationId);
    co_return station ? QVariant::fromValue(*station) : QVariant();
}

QCoro::Task<QVariant> sendVote(VotesNotifier *votes, qint64 stationId)
{
    co_return QVariant(co_await votes->voteForStation(stationId));
}

} // namespace

AppBridge::AppBridge(ProviderScope *scope, StationImageProvider *images, QObject *parent)
    : QObject(parent)
    , m_scope(scope)
    , m_images(images)
{
}

void AppBridge::attach(QQmlEngine *engine, ProviderScope *scope, StationImageProvider *images)
{
    engine->setProperty(ScopeProperty, QVariant::fromValue(static_cast<void *>(scope)));
    engine->setProperty(ImagesProperty, QVariant::fromValue(static_cast<void *>(images)));
}

AppBridge *AppBridge::create(QQmlEngine *engine, QJSEngine *)
{
    auto *scope = static_cast<ProviderScope *>(engine->property(ScopeProperty).value<void *>());
    auto *images = static_cast<StationImageProvider *>(engine->property(ImagesProperty).value<void *>());
    Q_ASSERT_X(scope, "AppBridge::create", "the engine was started without a provider scope");
    return new AppBridge(scope, images);
}

StationsNotifier *AppBridge::stations()
{
    return m_scope->stationsProvider.read();
}

StationListModel *AppBridge::stationList()
{
    if (!m_stationList) {
        m_stationList = new StationListModel(this);
        m_stationList->follow(stations());
    }
    return m_stationList;
}

PlayerNotifier *AppBridge::player()
{
    return m_scope->playerProvider.read();
}

SettingsNotifier *AppBridge::settings()
{
    return m_scope->settingsProvider.read();
}

FavoritesNotifier *AppBridge::favorites()
{
    return m_scope->favoritesProvider.read();
}

DerivedValue *AppBridge::isPlaying()
{
    return m_scope->isPlayingProvider.read();
}

DerivedValue *AppBridge::currentStation()
{
    return m_scope->currentStationProvider.read();
}

DerivedValue *AppBridge::volume()
{
    return m_scope->volumeProvider.read();
}

OneShotLoad *AppBridge::countries()
{
    return m_scope->countriesProvider.read();
}

OneShotLoad *AppBridge::genres()
{
    return m_scope->genresProvider.read();
}

QString AppBridge::baseUrl() const
{
    return m_scope->config().baseUrl();
}

DerivedValue *AppBridge::isFavorite(qint64 stationId)
{
    return m_scope->isFavoriteProvider.read()->entry(stationId);
}

DerivedValue *AppBridge::hasVoted(qint64 stationId)
{
    return m_scope->hasVotedProvider.read()->entry(stationId);
}

void AppBridge::play(const RadioStation &station)
{
    player()->play(station);
}

QCoro::QmlTask AppBridge::vote(qint64 stationId)
{
    return sendVote(m_scope->votesProvider.read(), stationId);
}

QCoro::QmlTask AppBridge::stationById(qint64 stationId)
{
    return fetchStation(m_scope->apiServiceProvider.read(), stationId);
}

void AppBridge::copyLink(const RadioStation &station)
{
    QGuiApplication::clipboard()->setText(ShareText::forStation(station, baseUrl()));
}

QString AppBridge::faviconSource(const RadioStation &station) const
{
    if (station.faviconText().isEmpty())
        return {};
    return StationImageProvider::sourceFor(QUrl(m_scope->config().favicon(station.id())));
}

QString AppBridge::artworkSource(const QString &artwork, bool logErrors)
{
    if (artwork.isEmpty())
        return {};
    if (artwork.startsWith(QLatin1String("data:"))) {
        const StationImageProvider::Inline decoded = m_images->decodeInline(artwork);
        if (logErrors && !decoded.error.isEmpty())
            log(QStringLiteral("[PlayerScreen] Error decoding base64 artwork: ") + decoded.error);
        return decoded.source;
    }
    const QString address = artwork.startsWith(QLatin1Char('/')) ? baseUrl() + artwork : artwork;
    return StationImageProvider::sourceFor(QUrl(address));
}

void AppBridge::registerNavigation()
{
    // The player only acknowledges them; nothing moves between stations yet.
    player()->setNavigationCallbacks([] {}, [] {});
}

void AppBridge::openWebsite() const
{
    if (MakerWebsite.isValid())
        QDesktopServices::openUrl(MakerWebsite);
}

void AppBridge::log(const QString &line) const
{
    qInfo().noquote() << line;
}
