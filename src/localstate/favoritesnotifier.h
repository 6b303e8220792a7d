#pragma once

#include "core/providerkinds.h"
#include "catalogue/apiservice.h"
#include "favoritesservice.h"
#include "favoritesstate.h"
#include "stationcache.h"
#include "stationlookup.h"

#include <functional>

// Mirrors the favourite ids and turns them into stations from the catalogue,
// one request per id, in the user's order.
class FavoritesNotifier : public StateNotifier<FavoritesState>
{
    Q_OBJECT
    Q_PROPERTY(FavoritesState state READ state NOTIFY stateChanged)

public:
    // The catalogue client is looked up for each load, as the scope hands it out.
    using ApiLookup = StationLookup::ApiLookup;

    // With a cache, the favourites' records are kept locally and stand in
    // for the server's while it cannot be reached.
    FavoritesNotifier(FavoritesService *service, ApiLookup api, StationCache *cache = nullptr,
        QObject *parent = nullptr);

    [[nodiscard]] bool isFavorite(qint64 stationId) const { return state().favoriteIds.contains(stationId); }

    Q_INVOKABLE void requestToggleFavorite(qint64 stationId) { toggleFavorite(stationId); }
    Q_INVOKABLE void requestReorderFavorites(int oldIndex, int newIndex) { reorderFavorites(oldIndex, newIndex); }
    Q_INVOKABLE void requestRefresh() { refresh(); }
    Q_INVOKABLE void requestClearAllFavorites() { clearAllFavorites(); }

    QCoro::Task<> toggleFavorite(qint64 stationId);
    QCoro::Task<> reorderFavorites(int oldIndex, int newIndex);
    QCoro::Task<> refresh();
    QCoro::Task<> clearAllFavorites();

private:
    QCoro::Task<> init();
    QCoro::Task<> loadFavoriteStations();

    FavoritesService *m_service;
    ApiLookup m_api;
    StationCache *m_cache;
    // Counts the loads begun; only the latest may show its stations.
    quint64 m_loads = 0;
};
