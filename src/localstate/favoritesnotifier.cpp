#include "favoritesnotifier.h"
#include "localstatelog.h"

#include <QPointer>

namespace {

const LogTag logLine(lcLocalState, "Favorites");

} // namespace

FavoritesNotifier::FavoritesNotifier(FavoritesService *service, ApiLookup api, StationCache *cache, QObject *parent)
    : StateNotifier<FavoritesState>({}, parent)
    , m_service(service)
    , m_api(std::move(api))
    , m_cache(cache)
{
    init();
}

QCoro::Task<> FavoritesNotifier::init()
{
    logLine(QStringLiteral("Initializing..."));
    co_await m_service->init();
    connect(
        m_service, &FavoritesService::favoritesChanged, this,
        [this](const QList<qint64> &ids) {
            logLine(QStringLiteral("Stream update: ") + FavoritesService::idListText(ids));
            setState(state().copyWith({.favoriteIds = ids}));
            loadFavoriteStations();
        },
        Qt::QueuedConnection);
    setState(state().copyWith({.favoriteIds = m_service->favoriteIds()}));
    logLine(QStringLiteral("Loaded from storage: ") + FavoritesService::idListText(state().favoriteIds));
    co_await loadFavoriteStations();
}

QCoro::Task<> FavoritesNotifier::loadFavoriteStations()
{
    // Each change of the favourites starts a load; an earlier one still
    // waiting on the server must not show its older list over a later one.
    const quint64 load = ++m_loads;
    const QList<qint64> ids = state().favoriteIds;
    if (ids.isEmpty()) {
        setState(state().copyWith({.favoriteStations = QList<RadioStation>{}, .isLoading = false}));
        co_return;
    }
    setState(state().copyWith({.isLoading = true}));
    QPointer<FavoritesNotifier> self(this);
    try {
        // One catalogue client for the whole load, as the scope hands it out now.
        const StationLookup lookup([api = m_api()] { return api; }, m_cache, nullptr);
        QList<RadioStation> stations;
        QList<RadioStation> fresh;
        bool offline = false;
        for (qint64 id : ids) {
            const StationLookup::Found found = co_await lookup.find(id);
            if (!self || load != m_loads)
                co_return;
            // A station the server no longer knows stays a favourite; it is
            // asked for again at the next load. One the server could not be
            // asked about is shown as it was kept.
            if (!found.station)
                continue;
            stations.append(*found.station);
            if (found.kept)
                offline = true;
            else
                fresh.append(*found.station);
        }
        if (m_cache)
            m_cache->store(fresh);
        if (offline)
            logLine(QStringLiteral("The server could not be reached; showing the favourites kept offline"));
        setState(state().copyWith({.favoriteStations = stations, .isLoading = false, .offline = offline}));
    } catch (const std::exception &error) {
        if (!self || load != m_loads)
            co_return;
        setState(state().copyWith({.isLoading = false,
            .error = tr("Failed to load favorite stations: %1").arg(QString::fromUtf8(error.what()))}));
    }
}

QCoro::Task<> FavoritesNotifier::toggleFavorite(qint64 stationId)
{
    // The favourites hold catalogue stations; the listener's own stations
    // (ids below zero) are a list of their own and never enter this one.
    if (RadioStation::isOwnId(stationId))
        co_return;
    logLine(QStringLiteral("Toggling favorite: ") + QString::number(stationId));
    QList<qint64> ids = state().favoriteIds;
    if (!ids.removeOne(stationId))
        ids.append(stationId);
    setState(state().copyWith({.favoriteIds = ids}));
    co_await m_service->toggleFavorite(stationId);
    logLine(QStringLiteral("New favorites: ") + FavoritesService::idListText(state().favoriteIds));
}

QCoro::Task<> FavoritesNotifier::reorderFavorites(int oldIndex, int newIndex)
{
    co_await m_service->reorderFavorites(oldIndex, newIndex);
}

QCoro::Task<> FavoritesNotifier::refresh()
{
    co_await loadFavoriteStations();
}

QCoro::Task<> FavoritesNotifier::clearAllFavorites()
{
    co_await m_service->clearAllFavorites();
}
