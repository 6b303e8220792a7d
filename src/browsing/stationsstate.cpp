/*
 * Makes changed copies of the catalogue state, leaving the original as it was.
 */
#include "stationsstate.h"

namespace {

std::optional<QString> chosen(const std::optional<QString> &given, bool clear, const std::optional<QString> &current)
{
    // Clearing wins over a given value.
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace

StationsState StationsState::copyWith(const Changes &changes) const
{
    // listedCount is not copied and stays at -1, so count() follows the real list.
    StationsState next;
    next.stations = changes.stations.value_or(stations);
    next.isLoading = changes.isLoading.value_or(isLoading);
    next.error = changes.error;
    next.currentPage = changes.currentPage.value_or(currentPage);
    next.hasMore = changes.hasMore.value_or(hasMore);
    next.selectedGenre = chosen(changes.selectedGenre, changes.clearGenre, selectedGenre);
    next.selectedCountry = chosen(changes.selectedCountry, changes.clearCountry, selectedCountry);
    next.sortBy = chosen(changes.sortBy, changes.clearSort, sortBy);
    return next;
}

StationsState StationsState::withoutList() const
{
    StationsState shown = *this;
    // A copy of a copy keeps the number: with listedCount at 120 and no list, count() still gives
    // 120.
    shown.listedCount = count();
    shown.stations = {};
    return shown;
}
