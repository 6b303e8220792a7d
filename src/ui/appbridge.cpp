#include "appbridge.h"

#include "catalogue/apiservice.h"
#include "core/saveproblems.h"
#include "desktop/filechooser.h"
#include "localstate/stationlookup.h"
#include "localstate/votesnotifier.h"
#include "playback/playernotifier.h"
#include "screenproviders.h"
#include "sharetext.h"
#include "stationimageprovider.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QFileInfo>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>

namespace {

const char ProvidersProperty[] = "tavuroProviders";
const char ImagesProperty[] = "tavuroImages";
const QUrl MakerWebsite(QStringLiteral("https://tavuro.app"));

QCoro::Task<QVariant> fetchStation(const StationLookup *lookup, qint64 stationId)
{
    const StationLookup::Found found = co_await lookup->find(stationId);
    co_return found.station ? QVariant::fromValue(*found.station) : QVariant();
}

QCoro::Task<QVariant> sendVote(VotesNotifier *votes, qint64 stationId)
{
    co_return QVariant(co_await votes->voteForStation(stationId));
}

} // namespace

AppBridge::AppBridge(ScreenProviders *providers, StationImageProvider *images, QObject *parent)
    : QObject(parent)
    , m_providers(providers)
    , m_images(images)
{
    connect(m_providers->saveProblems(), &SaveProblems::reported, this, &AppBridge::saveFailed, Qt::QueuedConnection);
}

void AppBridge::attach(QQmlEngine *engine, ScreenProviders *providers, StationImageProvider *images)
{
    engine->setProperty(ProvidersProperty, QVariant::fromValue(static_cast<void *>(providers)));
    engine->setProperty(ImagesProperty, QVariant::fromValue(static_cast<void *>(images)));
}

AppBridge *AppBridge::create(QQmlEngine *engine, QJSEngine *)
{
    auto *providers = static_cast<ScreenProviders *>(engine->property(ProvidersProperty).value<void *>());
    auto *images = static_cast<StationImageProvider *>(engine->property(ImagesProperty).value<void *>());
    Q_ASSERT_X(providers, "AppBridge::create", "the engine was started without providers");
    return new AppBridge(providers, images);
}

StationsNotifier *AppBridge::stations()
{
    return m_providers->stations();
}

StationListModel *AppBridge::stationList()
{
    if (!m_stationList) {
        m_stationList = new StationListModel(this);
        m_stationList->follow(stations());
    }
    return m_stationList;
}

FavoriteListModel *AppBridge::favoriteList()
{
    if (!m_favoriteList) {
        m_favoriteList = new FavoriteListModel(this);
        m_favoriteList->follow(favorites());
    }
    return m_favoriteList;
}

PlayerNotifier *AppBridge::player()
{
    return m_providers->player();
}

SleepTimer *AppBridge::sleepTimer()
{
    return m_providers->sleepTimer();
}

OwnStations *AppBridge::ownStations()
{
    return m_providers->ownStations();
}

OwnStationsController *AppBridge::ownStationEditor()
{
    return m_providers->ownStationsController();
}

SongHistory *AppBridge::history()
{
    return m_providers->history();
}

SettingsNotifier *AppBridge::settings()
{
    return m_providers->settings();
}

FavoritesNotifier *AppBridge::favorites()
{
    return m_providers->favorites();
}

DerivedValue *AppBridge::isPlaying()
{
    return m_providers->isPlaying();
}

DerivedValue *AppBridge::currentStation()
{
    return m_providers->currentStation();
}

DerivedValue *AppBridge::volume()
{
    return m_providers->volume();
}

OneShotLoad *AppBridge::countries()
{
    return m_providers->countries();
}

OneShotLoad *AppBridge::genres()
{
    return m_providers->genres();
}

QString AppBridge::baseUrl() const
{
    return m_providers->baseUrl();
}

bool AppBridge::onWindows()
{
#ifdef Q_OS_WIN
    return true;
#else
    return false;
#endif
}

DerivedValue *AppBridge::isFavorite(qint64 stationId)
{
    return m_providers->isFavorite()->entry(stationId);
}

DerivedValue *AppBridge::hasVoted(qint64 stationId)
{
    return m_providers->hasVoted()->entry(stationId);
}

void AppBridge::play(const RadioStation &station)
{
    player()->play(station);
}

QCoro::QmlTask AppBridge::vote(qint64 stationId)
{
    return sendVote(m_providers->votes(), stationId);
}

QCoro::QmlTask AppBridge::stationById(qint64 stationId)
{
    return fetchStation(m_providers->stationLookup(), stationId);
}

void AppBridge::search(const QString &text)
{
    runSearch(text);
}

QCoro::Task<> AppBridge::runSearch(QString text)
{
    QPointer<AppBridge> self(this);
    // A named query, not a braced temporary inside the co_await: GCC 12
    // destroys such a temporary twice, which freed the field's text early.
    const StationQuery query{.search = text};
    const ApiResponse<QList<RadioStation>> response = co_await m_providers->api()->getStations(query);
    if (!self)
        co_return;
    QVariantList stations;
    if (response.ok()) {
        stations.reserve(response.data->size());
        for (const RadioStation &station : *response.data)
            stations.append(QVariant::fromValue(station));
    }
    Q_EMIT searchAnswered(text, response.ok(), stations, response.ok() ? QString() : response.error.value_or(QString()));
}

void AppBridge::copyLink(const RadioStation &station)
{
    // A station of the listener's own has no page on the maker's site: its
    // stream address is what can be shared.
    QGuiApplication::clipboard()->setText(station.isOwn() ? station.url : ShareText::forStation(station, baseUrl()));
}

void AppBridge::exportPlaylist()
{
    transferPlaylist(true);
}

void AppBridge::importPlaylist()
{
    transferPlaylist(false);
}

QCoro::Task<> AppBridge::transferPlaylist(bool exporting)
{
    QPointer<AppBridge> self(this);
    const QString path = co_await FileChooser::choosePlaylist(
        exporting ? FileChooser::Purpose::save : FileChooser::Purpose::open,
        exporting ? QStringLiteral("Tavuro Radio stations.m3u") : QString(), m_lastPlaylistFolder);
    if (!self || path.isEmpty())
        co_return;
    m_lastPlaylistFolder = QFileInfo(path).absolutePath();
    OwnStationsController *editor = ownStationEditor();
    Q_EMIT playlistDone(exporting ? editor->exportTo(path) : editor->importFrom(path));
}

QString AppBridge::faviconSource(const RadioStation &station) const
{
    if (station.faviconText().isEmpty())
        return {};
    return StationImageProvider::sourceFor(QUrl(m_providers->favicon(station.id())));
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

bool AppBridge::openWebsite() const
{
    return MakerWebsite.isValid() && QDesktopServices::openUrl(MakerWebsite);
}

QRect AppBridge::workAreaUnderPointer() const
{
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

void AppBridge::log(const QString &line) const
{
    qInfo().noquote() << line;
}
