#include "windowscope.h"

#include "providerscope.h"
#include "sharedobjects.h"

#include "core/remotelink.h"
#include "localstate/favoritesstate.h"
#include "localstate/votesnotifier.h"
#include "playback/playerstate.h"

namespace {

template<typename State>
State stateOf(const QObject *notifier)
{
    return notifier->property("state").value<State>();
}

// A value computed from a mirrored notifier's state, again on each of its changes.
template<typename State, typename Compute>
std::unique_ptr<DerivedValue> derivedFrom(QObject *notifier, Compute compute)
{
    auto value = std::make_unique<DerivedValue>([notifier, compute] { return compute(stateOf<State>(notifier)); });
    QObject::connect(notifier, SIGNAL(stateChanged()), value.get(), SLOT(recompute()));
    return value;
}

template<typename State>
std::unique_ptr<KeyedDerivedValue> keyedFrom(QObject *notifier, std::function<bool(const State &, qint64)> test)
{
    return std::make_unique<KeyedDerivedValue>(
        [notifier, test](qint64 key) { return QVariant(test(stateOf<State>(notifier), key)); },
        [notifier](DerivedValue &entry) { QObject::connect(notifier, SIGNAL(stateChanged()), &entry, SLOT(recompute())); });
}

} // namespace

WindowScope::WindowScope(ApiConfig config, RemoteLink *link)
    : m_config(std::move(config))
    , m_link(link)
    , apiServiceProvider(
          [this] { return std::make_unique<ApiService>(m_config); }, [](ApiService &service) { service.dispose(); })
    , stationsProvider([this] { return std::make_unique<StationsNotifier>(apiServiceProvider.read()); })
    , isPlayingProvider([this] {
        return derivedFrom<PlayerState>(m_registry.reachObject("player"),
            [](const PlayerState &state) { return QVariant(state.playbackState == PlaybackState::playing); });
    })
    , currentStationProvider([this] {
        return derivedFrom<PlayerState>(m_registry.reachObject("player"), [](const PlayerState &state) {
            return state.currentStation ? QVariant::fromValue(*state.currentStation) : QVariant();
        });
    })
    , volumeProvider([this] {
        return derivedFrom<PlayerState>(
            m_registry.reachObject("player"), [](const PlayerState &state) { return QVariant(state.volume); });
    })
    , isFavoriteProvider([this] {
        return keyedFrom<FavoritesState>(m_registry.reachObject("favorites"),
            [](const FavoritesState &state, qint64 id) { return state.favoriteIds.contains(id); });
    })
    , hasVotedProvider([this] {
        return keyedFrom<VotesState>(
            m_registry.reachObject("votes"), [](const VotesState &state, qint64 id) { return state.hasVoted(id); });
    })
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
