#pragma once

#include "catalogue/apiservice.h"
#include "catalogue/radiostation.h"

#include <QCoro/QCoroTask>

#include <functional>
#include <optional>

class OwnStations;
class StationCache;

// The one answer to "which record is station N": a station of the
// listener's own is looked up locally and never asked of the server; a
// catalogue station is asked of the server and, only while the server
// cannot be asked at all, taken from the records kept offline.
class StationLookup
{
public:
    // The catalogue client is looked up for each question, as the scope hands it out.
    using ApiLookup = std::function<ApiService *()>;

    // Without a cache nothing stands in for the server; without own stations
    // no own id is found.
    StationLookup(ApiLookup api, StationCache *cache, OwnStations *own);

    struct Found
    {
        std::optional<RadioStation> station;
        // The record was kept offline: the server could not be asked.
        bool kept = false;
    };
    [[nodiscard]] QCoro::Task<Found> find(qint64 id) const;

private:
    ApiLookup m_api;
    StationCache *m_cache;
    OwnStations *m_own;
};
