#include "windowscope.h"

#include "derivedstate.h"
#include "providerscope.h"
#include "sharedobjects.h"

#include "core/remotelink.h"

WindowScope::WindowScope(ApiConfig config, RemoteLink *link)
    : m_config(std::move(config))
    , m_link(link)
    , apiServiceProvider(
          [this] { return std::make_unique<ApiService>(m_config); }, [](ApiService &service) { service.dispose(); })
    , stationsProvider([this] { return std::make_unique<StationsNotifier>(apiServiceProvider.read()); })
    , isPlayingProvider([this] { return DerivedState::isPlaying(m_registry.reachObject("player")); })
    , currentStationProvider([this] { return DerivedState::currentStation(m_registry.reachObject("player")); })
    , volumeProvider([this] { return DerivedState::volume(m_registry.reachObject("player")); })
    , isFavoriteProvider([this] { return DerivedState::isFavorite(m_registry.reachObject("favorites")); })
    , hasVotedProvider([this] { return DerivedState::hasVoted(m_registry.reachObject("votes")); })
    , countriesProvider([this] { return filterLoad(apiServiceProvider.read(), &ApiService::getCountries); })
    , genresProvider([this] { return filterLoad(apiServiceProvider.read(), &ApiService::getGenres); })
{
    for (const SharedObjects::Shared &shared : SharedObjects::all()) {
        m_registry.add<QObject>(
            shared.name, [link, shared] { return link->object(shared.name, shared.meta); });
    }
    m_registry.add("api", apiServiceProvider);
    m_registry.add("stations", stationsProvider);
    m_registry.add("isPlaying", isPlayingProvider);
    m_registry.add("currentStation", currentStationProvider);
    m_registry.add("volume", volumeProvider);
    m_registry.add("isFavorite", isFavoriteProvider);
    m_registry.add("hasVoted", hasVotedProvider);
    m_registry.add("countries", countriesProvider);
    m_registry.add("genres", genresProvider);
    m_requests = AppBridge::Requests{
        .vote = [link](qint64 id) { return link->request("vote", {id}); },
        .stationById = [link](qint64 id) { return link->request("stationById", {id}); },
        .copyText = [link](const QString &text) { link->send("copyText", {text}); },
    };
}

WindowScope::~WindowScope() = default;
