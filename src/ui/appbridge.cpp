/*
 * Gives QML one object for the station lists, per-station values, votes, searches, image addresses
 * and window placement. The start-up code calls attach() to leave pointers on the engine, and
 * create() later reads them back to build the bridge, so attach() has to come first. State lives
 * in the providers, which the bridge reaches by name; it keeps only its two list models, made on
 * first use. Votes and single-station lookups go through a set of replaceable functions, while a
 * search asks the catalogue service directly and answers by signal.
 */
#include "appbridge.h"
#include "uilog.h"

#include "catalogue/apiservice.h"
#include "core/saveproblems.h"
#include "desktop/freememory.h"
#include "localstate/appsettings.h"
#include "localstate/stationlookup.h"
#include "localstate/votesnotifier.h"
#include "playback/playernotifier.h"
#include "sharetext.h"
#include "stationimageprovider.h"
#include "windowplacement.h"

#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QTimer>

namespace {

// Names of the dynamic properties that carry the pointers from attach() to create(). Both ends go
// through these constants, since a differing name would just read back as null.
const char ProvidersProperty[] = "tavuroProviders";
const char ConfigProperty[] = "tavuroConfig";
const char ImagesProperty[] = "tavuroImages";
const char RequestsProperty[] = "tavuroRequests";
const QUrl MakerWebsite(QStringLiteral("https://tavuro.app"));

// A station that is not found becomes an invalid QVariant, which QML sees as undefined. The lookup
// is held by plain pointer across the wait, so it has to outlive the task.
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

// The connection is by signature text because the provider is reached as a plain object; a renamed
// signal would therefore fail at run time, not in the build. Being queued, saveFailed comes from
// the event loop and never inside the call that reported the problem.
AppBridge::AppBridge(
    const ProviderRegistry *providers, ApiConfig config, StationImageProvider *images, Requests requests, QObject *parent)
    : QObject(parent)
    , m_providers(providers)
    , m_config(std::move(config))
    , m_images(images)
    , m_requests(std::move(requests))
{
    connect(m_providers->reachObject("saveProblems"), SIGNAL(reported(QString)), this, SIGNAL(saveFailed(QString)),
        Qt::QueuedConnection);
}

// Only addresses are stored. The config and the requests must live until create() has copied them;
// the providers and the images must live as long as the bridge, which keeps using them by pointer.
// Passing null for requests is allowed and selects the local ones.
void AppBridge::attach(QQmlEngine *engine, const ProviderRegistry *providers, const ApiConfig *config,
    StationImageProvider *images, const Requests *requests)
{
    engine->setProperty(ProvidersProperty, QVariant::fromValue(static_cast<const void *>(providers)));
    engine->setProperty(ConfigProperty, QVariant::fromValue(static_cast<const void *>(config)));
    engine->setProperty(ImagesProperty, QVariant::fromValue(static_cast<void *>(images)));
    engine->setProperty(RequestsProperty, QVariant::fromValue(static_cast<const void *>(requests)));
}

// The factory signature QML looks for on a singleton type; the engine owns the object returned,
// hence no parent. Each cast must name the same type attach() started from, as nothing checks a
// void pointer.
AppBridge *AppBridge::create(QQmlEngine *engine, QJSEngine *)
{
    const auto *providers = static_cast<const ProviderRegistry *>(engine->property(ProvidersProperty).value<const void *>());
    const auto *config = static_cast<const ApiConfig *>(engine->property(ConfigProperty).value<const void *>());
    auto *images = static_cast<StationImageProvider *>(engine->property(ImagesProperty).value<void *>());
    const auto *requests = static_cast<const Requests *>(engine->property(RequestsProperty).value<const void *>());
    Q_ASSERT_X(providers && config, "AppBridge::create", "the engine was started without providers");
    return new AppBridge(providers, *config, images, requests ? *requests : localRequests(providers));
}

// The providers are reached when a request is made, not when this set is built, so making the
// bridge does not by itself touch the votes or the lookup.
AppBridge::Requests AppBridge::localRequests(const ProviderRegistry *providers)
{
    return Requests{
        .vote = [providers](qint64 id) { return sendVote(providers->reach<VotesNotifier>("votes"), id); },
        .stationById = [providers](qint64 id) { return fetchStation(providers->reach<StationLookup>("stationLookup"), id); },
        .copyText = [](const QString &text) { QGuiApplication::clipboard()->setText(text); },
    };
}

StationListModel *AppBridge::stationList()
{
    // Made once and owned by the bridge, so every later call hands QML the same model. The
    // clean-up below waits on a zero timer, so it runs after the other handlers of the same
    // insertion.
    if (!m_stationList) {
        m_stationList = new StationListModel(this);
        m_stationList->follow(stations());
        // Each page of the catalogue is parsed, copied onto the end of the
        // list and its parse freed; the allocator would keep the holes this
        // leaves for good. Once a page's rows are in, its free pages go back.
        connect(m_stationList, &QAbstractItemModel::rowsInserted, this,
            [] { QTimer::singleShot(0, &giveBackFreedMemory); });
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
    // The second argument is the engine this bridge belongs to, so the call only makes sense once
    // QML holds the bridge.
    return reach<KeyedDerivedValue>("isFavorite")->entry(stationId, qjsEngine(this));
}

DerivedValue *AppBridge::hasVoted(qint64 stationId)
{
    return reach<KeyedDerivedValue>("hasVoted")->entry(stationId, qjsEngine(this));
}

QCoro::QmlTask AppBridge::vote(qint64 stationId)
{
    return m_requests.vote(stationId);
}

QCoro::QmlTask AppBridge::stationById(qint64 stationId)
{
    return m_requests.stationById(stationId);
}

void AppBridge::search(const QString &text)
{
    // The task is dropped on purpose: the coroutine keeps running without it, and the result
    // arrives through searchAnswered.
    runSearch(text);
}

// The text is taken by value so that the coroutine owns a copy; a reference could dangle once the
// caller returns at the first wait.
QCoro::Task<> AppBridge::runSearch(QString text)
{
    // The bridge can be destroyed while the answer is under way. The guard is tested after the
    // wait, before any member is used again.
    QPointer<AppBridge> self(this);
    // A named query, not a braced temporary inside the co_await: GCC 12
    // destroys such a temporary twice, which freed the field's text early.
    const StationQuery query{.search = text};
    const ApiResponse<QList<RadioStation>> response = co_await reach<ApiService>("api")->getStations(query);
    if (!self)
        co_return;
    QVariantList stations;
    if (response.ok()) {
        stations.reserve(response.data->size());
        for (const RadioStation &station : *response.data)
            stations.append(QVariant::fromValue(station));
    }
    // The text goes back with the answer because an earlier search is not cancelled here, so a
    // receiver can tell which one this belongs to. No matches gives true with an empty list; a
    // failure gives false, an empty list and the error text, if there is one.
    Q_EMIT searchAnswered(text, response.ok(), stations, response.ok() ? QString() : response.error.value_or(QString()));
}

void AppBridge::copyLink(const RadioStation &station)
{
    // A station of the listener's own has no page on the maker's site: its
    // stream address is what can be shared.
    m_requests.copyText(station.isOwn() ? station.url : ShareText::forStation(station, baseUrl()));
}

QString AppBridge::faviconSource(const RadioStation &station) const
{
    // The station's own favicon text only decides whether there is an image; the address itself is
    // built by the config from the station's id.
    if (station.faviconText().isEmpty())
        return {};
    return StationImageProvider::sourceFor(QUrl(m_config.favicon(station.id())));
}

// Takes three forms of artwork: inline "data:" text is decoded by the image provider, a path such
// as "/art/5.png" is put after the base address, and anything else is used as it stands.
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
    // A mirrored player has its own, handed over in the player's process.
    if (auto *local = qobject_cast<PlayerNotifier *>(player()))
        local->setNavigationCallbacks([] {}, [] {});
}

bool AppBridge::openWebsite() const
{
    return MakerWebsite.isValid() && QDesktopServices::openUrl(MakerWebsite);
}

QRect AppBridge::workAreaUnderPointer() const
{
    // No screen is found when the pointer lies outside all of them, so the primary one stands in.
    // Without any screen the result is an empty rectangle.
    QScreen *screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}

QRect AppBridge::windowPlace(int width, int height)
{
    const AppSettings settings = this->settings()->property("state").value<AppSettings>();
    std::optional<QRect> saved;
    // All four values must be present, or the saved place counts as missing: a position without a
    // size is ignored. Presence is tested, not value, so a window at x 0 still counts as saved.
    if (settings.windowPositionX && settings.windowPositionY && settings.windowSizeWidth && settings.windowSizeHeight)
        saved = QRect(int(*settings.windowPositionX), int(*settings.windowPositionY), int(*settings.windowSizeWidth),
            int(*settings.windowSizeHeight));
    QList<QRect> screens;
    for (const QScreen *screen : QGuiApplication::screens())
        screens.append(screen->availableGeometry());
    return WindowPlacement::choose(saved, QSize(width, height), screens, workAreaUnderPointer());
}

bool AppBridge::windowWasMaximized()
{
    return settings()->property("state").value<AppSettings>().windowMaximized;
}

// Sends only the values that differ from the stored ones. With 100, 100, 800, 600 stored and the
// window now at 120, 100 in the same size, only windowPositionX is sent. A value never stored
// differs from any number, so it is sent too.
void AppBridge::keepWindowPlace(const QRect &normal, bool maximized)
{
    QObject *settings = this->settings();
    const AppSettings now = settings->property("state").value<AppSettings>();
    // The setting is named by text and applied through the meta-object, so each name has to match
    // what requestApply expects.
    const auto keep = [settings](const char *name, const QVariant &value) {
        QMetaObject::invokeMethod(settings, "requestApply", Q_ARG(QString, QLatin1String(name)), Q_ARG(QVariant, value));
    };
    // A rectangle without width or height leaves the stored place untouched; the maximized state
    // is still kept below.
    if (normal.isValid()) {
        if (now.windowPositionX != double(normal.x()))
            keep("windowPositionX", double(normal.x()));
        if (now.windowPositionY != double(normal.y()))
            keep("windowPositionY", double(normal.y()));
        if (now.windowSizeWidth != double(normal.width()))
            keep("windowSizeWidth", double(normal.width()));
        if (now.windowSizeHeight != double(normal.height()))
            keep("windowSizeHeight", double(normal.height()));
    }
    if (now.windowMaximized != maximized)
        keep("windowMaximized", maximized);
}

void AppBridge::log(const QString &line) const
{
    qCInfo(lcUi).noquote() << line;
}
