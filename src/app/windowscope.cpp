/*
 * Gathers under one set of names what the window's screens look up: providers made in this process
 * for the catalogue, and the player's objects reached over the link. Derived values such as the
 * volume look up "player", "favorites" or "votes" in the same registry, so they work on the
 * mirrors. The view kept by the player is read once at construction and feeds the station and
 * filter lists; keepView() later sends back a view of the same shape.
 */
#include "windowscope.h"
#include "windowevent.h"

#include "derivedstate.h"
#include "providerscope.h"
#include "sharedobjects.h"

#include "core/keptview.h"
#include "core/remotelink.h"

// The factories below read m_kept and m_registry when they run, and both are filled only in the
// constructor's body, so no provider may be read before that body is done.
WindowScope::WindowScope(ApiConfig config, RemoteLink *link)
    : m_config(std::move(config))
    , m_link(link)
    , apiServiceProvider(
          [this] { return std::make_unique<ApiService>(m_config); }, [](ApiService &service) { service.dispose(); })
    , stationsProvider([this] {
        auto stations = std::make_unique<StationsNotifier>(apiServiceProvider.read());
        stations->restore(m_kept.value(QStringLiteral("stations")).toMap());
        return stations;
    })
    , isPlayingProvider([this] { return DerivedState::isPlaying(m_registry.reachObject("player")); })
    , currentStationProvider([this] { return DerivedState::currentStation(m_registry.reachObject("player")); })
    , volumeProvider([this] { return DerivedState::volume(m_registry.reachObject("player")); })
    , isFavoriteProvider([this] { return DerivedState::isFavorite(m_registry.reachObject("favorites")); })
    , hasVotedProvider([this] { return DerivedState::hasVoted(m_registry.reachObject("votes")); })
    , countriesProvider([this] { return keptOrLoaded(QStringLiteral("countries"), &ApiService::getCountries); })
    , genresProvider([this] { return keptOrLoaded(QStringLiteral("genres"), &ApiService::getGenres); })
{
    // Without the mirror m_kept stays empty, and every list then starts as it does in a first
    // window.
    if (QObject *kept = link->object("keptView", &KeptView::staticMetaObject))
        m_kept = kept->property("view").toMap();
    // Each lambda takes its own copy of the entry, since it is called long after the loop variable
    // is gone.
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
    // The first two return the player's answer to their caller; copying text is a one-way event
    // with nothing to wait for.
    m_requests = AppBridge::Requests{
        .vote = [link](qint64 id) { return link->request("vote", {id}); },
        .stationById = [link](qint64 id) { return link->request("stationById", {id}); },
        .copyText = [link](const QString &text) { link->send(WindowEvent::CopyText, {text}); },
    };
}

WindowScope::~WindowScope() = default;

namespace {

// A filter list as the kept view holds it: names and counts.
QVariantList plainItems(const QVariantList &items)
{
    QVariantList plain;
    for (const QVariant &item : items) {
        const FilterItem filter = item.value<FilterItem>();
        plain.append(QVariantMap{{QStringLiteral("name"), filter.name}, {QStringLiteral("count"), filter.count}});
    }
    return plain;
}

QVariantList filterItems(const QVariantList &plain)
{
    QVariantList items;
    for (const QVariant &each : plain) {
        const QVariantMap map = each.toMap();
        FilterItem item;
        item.name = map.value(QStringLiteral("name")).toString();
        item.count = map.value(QStringLiteral("count")).toLongLong();
        // An entry that is no map, or has no name, comes out nameless and is dropped here.
        if (!item.name.isEmpty())
            items.append(QVariant::fromValue(item));
    }
    return items;
}

} // namespace

// An empty kept list counts as none and is loaded from the server. A QCoro task starts at once, so
// the kept list is returned without any wait.
std::unique_ptr<OneShotLoad> WindowScope::keptOrLoaded(const QString &name, FilterCall call)
{
    const QVariantList kept = filterItems(m_kept.value(name).toList());
    if (kept.isEmpty())
        return filterLoad(apiServiceProvider.read(), call);
    return std::make_unique<OneShotLoad>([kept]() -> QCoro::Task<QVariantList> { co_return kept; });
}

void WindowScope::keepView(const QVariantMap &screen)
{
    QObject *kept = m_link->object("keptView", &KeptView::staticMetaObject);
    if (!kept)
        return;
    QVariantMap view{{QStringLiteral("screen"), screen}};
    // Asking exists() first matters: read() on an unused provider would create it, and for a
    // filter list begin a load just as the window hides.
    if (stationsProvider.exists())
        view.insert(QStringLiteral("stations"), stationsProvider.read()->snapshot());
    for (auto [name, provider] : {std::pair{QStringLiteral("countries"), &countriesProvider},
             std::pair{QStringLiteral("genres"), &genresProvider}}) {
        // A list still loading is left out, so the next window finds nothing under its name and
        // loads it.
        if (provider->exists() && !provider->read()->loading())
            view.insert(name, plainItems(provider->read()->items()));
    }
    // A list scrolled very far is more than the player keeps: its choices
    // go on, and the next window loads it afresh.
    if (KeptView::sizeOf(view) > KeptView::Limit) {
        // The outer "stations" is the notifier's snapshot, the inner one its rows; only the rows
        // go.
        QVariantMap stations = view.value(QStringLiteral("stations")).toMap();
        stations.remove(QStringLiteral("stations"));
        view.insert(QStringLiteral("stations"), stations);
    }
    QMetaObject::invokeMethod(kept, "keep", Q_ARG(QVariantMap, view));
}
