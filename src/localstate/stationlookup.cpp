#include "stationlookup.h"

#include "ownstations.h"
#include "stationcache.h"

StationLookup::StationLookup(ApiLookup api, StationCache *cache, OwnStations *own)
    : m_api(std::move(api))
    , m_cache(cache)
    , m_own(own)
{
}

QCoro::Task<StationLookup::Found> StationLookup::find(qint64 id) const
{
    if (RadioStation::isOwnId(id)) {
        const std::optional<OwnStation> own = m_own ? m_own->find(id) : std::nullopt;
        co_return Found{own ? std::optional<RadioStation>(own->toStation()) : std::nullopt};
    }
    // The object lives as long as its owner, which outlives each question.
    StationCache *cache = m_cache;
    const ApiResponse<RadioStation> response = co_await m_api()->getStation(id);
    if (response.ok())
        co_return Found{response.data};
    // No answer at all (not a refusal): the record kept offline stands in.
    if (!response.statusCode && cache) {
        if (std::optional<RadioStation> kept = cache->find(id))
            co_return Found{std::move(kept), true};
    }
    co_return Found{};
}
