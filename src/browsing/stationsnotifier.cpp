/*
 * Pages through the catalogue and turns each answer into a new state paired with a note of how the
 * list changed. Changing the sort or a filter empties the list, raises the choices counter and
 * loads page 1 again; later loads append the next page. Since loads suspend while the server
 * answers, the counter decides whether an answer still fits the list. A snapshot carries list,
 * choices and paging position to another notifier, which takes them over without a request.
 */
#include "stationsnotifier.h"

#include <QPointer>
#include <QVariantMap>

StationsNotifier::StationsNotifier(ApiService *api, QObject *parent)
    : StateNotifier<StationsState>({}, parent)
    , m_api(api)
{
}

// The change is stored before the state is set, so whatever setState() triggers already reads the
// lastChange() that belongs to the new state.
void StationsNotifier::publish(StationsState next, StationsChange change)
{
    m_lastChange = change;
    setState(std::move(next));
}

QCoro::Task<> StationsNotifier::loadStations(bool refresh)
{
    // A load under the current choices is already on its way. A load started
    // under earlier choices does not hold a new one back: its answer will be
    // thrown away.
    if (state().isLoading && m_loadChoices == m_choices)
        co_return;
    // A refresh passes even at the end of the list, as it starts over at page 1.
    if (!refresh && !state().hasMore)
        co_return;

    const int page = refresh ? 1 : state().currentPage;
    // What to go back to if a refresh fails: the old list stays, so paging
    // must carry on after it, not start again at page 1.
    const int pageBefore = state().currentPage;
    const quint64 choices = m_choices;
    m_loadChoices = choices;
    // No change is given, so this counts as Unchanged and the rows stay while loading; copyWith()
    // also drops an earlier error here.
    publish(state().copyWith({.isLoading = true, .currentPage = page}));

    StationQuery query;
    query.page = page;
    query.genre = state().selectedGenre.value_or(QString());
    query.country = state().selectedCountry.value_or(QString());
    query.orderBy = state().sortBy.value_or(QString());
    // The notifier may be destroyed while the request is awaited, so this guard is checked before
    // any member is touched again.
    QPointer<StationsNotifier> self(this);
    const ApiResponse<QList<RadioStation>> response = co_await m_api->getStations(query);
    if (!self)
        co_return;
    if (choices != m_choices)
        co_return; // The sort or a filter changed meanwhile; a newer load owns the state.

    if (response.ok()) {
        const QList<RadioStation> &received = *response.data;
        const bool replace = refresh;
        QList<RadioStation> stations = replace ? received : state().stations + received;
        const StationsChange change = replace ? StationsChange{StationsChange::Replaced, 0}
                                              : StationsChange{StationsChange::Appended, state().stations.size()};
        // currentPage is the next page to fetch. With a page size of 50, 48 readable stations and
        // 2 skipped still mean more may follow, while 30 and none skipped end the list.
        publish(state().copyWith({.stations = std::move(stations),
                    .isLoading = false,
                    .currentPage = page + 1,
                    .hasMore = received.size() + response.skipped >= PageSize}),
            change);
        co_return;
    }
    // An error without text is stored as an empty one, so hasError() still reports the failure.
    StationsState::Changes failed{.isLoading = false, .error = response.error.value_or(QString())};
    if (refresh)
        failed.currentPage = pageBefore;
    publish(state().copyWith(failed));
}

QVariantMap StationsNotifier::snapshot() const
{
    const StationsState &now = state();
    QVariantList stations;
    stations.reserve(now.stations.size());
    for (const RadioStation &station : now.stations)
        stations.append(QVariant::fromValue(station));
    return {{QStringLiteral("sort"), now.sortBy.value_or(QString())},
        {QStringLiteral("genre"), now.selectedGenre.value_or(QString())},
        {QStringLiteral("country"), now.selectedCountry.value_or(QString())},
        {QStringLiteral("page"), now.currentPage},
        {QStringLiteral("hasMore"), now.hasMore},
        {QStringLiteral("stations"), stations}};
}

bool StationsNotifier::restore(const QVariantMap &snapshot)
{
    QList<RadioStation> stations;
    for (const QVariant &each : snapshot.value(QStringLiteral("stations")).toList()) {
        if (each.canConvert<RadioStation>())
            stations.append(each.value<RadioStation>());
    }
    const int page = snapshot.value(QStringLiteral("page")).toInt();
    // One successful load leaves currentPage at 2, so a lower page cannot go with a filled list.
    // Otherwise the defaults stay: no stations, page 1, more to come.
    const bool whole = !stations.isEmpty() && page >= 2;
    StationsState next;
    if (whole) {
        next.stations = std::move(stations);
        next.currentPage = page;
        next.hasMore = snapshot.value(QStringLiteral("hasMore")).toBool();
    }
    next.sortBy = optionalText(snapshot.value(QStringLiteral("sort")).toString());
    next.selectedGenre = optionalText(snapshot.value(QStringLiteral("genre")).toString());
    next.selectedCountry = optionalText(snapshot.value(QStringLiteral("country")).toString());
    // Loads under way belong to choices no longer current.
    ++m_choices;
    publish(std::move(next), StationsChange{StationsChange::Replaced, 0});
    return whole;
}

QCoro::Task<> StationsNotifier::refresh()
{
    co_await loadStations(true);
}

QCoro::Task<> StationsNotifier::applySetting(Setting setting, std::optional<QString> value)
{
    // Raised before loading, or loadStations() would return early when a load is already under
    // way.
    ++m_choices;
    StationsState::Changes reset{.stations = QList<RadioStation>{}, .currentPage = 1, .hasMore = true};
    switch (setting) {
    case Setting::sort:
        reset.sortBy = value;
        // An empty optional in Changes means "keep", so removing a setting needs its clear flag.
        reset.clearSort = !value;
        break;
    case Setting::country:
        reset.selectedCountry = value;
        reset.clearCountry = !value;
        break;
    case Setting::genre:
        reset.selectedGenre = value;
        reset.clearGenre = !value;
        break;
    }
    publish(state().copyWith(reset), {StationsChange::Replaced, 0});
    co_await loadStations(true);
}

QCoro::Task<> StationsNotifier::setSort(std::optional<QString> key)
{
    co_await applySetting(Setting::sort, std::move(key));
}

QCoro::Task<> StationsNotifier::setCountry(std::optional<QString> name)
{
    co_await applySetting(Setting::country, std::move(name));
}

QCoro::Task<> StationsNotifier::setGenre(std::optional<QString> name)
{
    co_await applySetting(Setting::genre, std::move(name));
}

void StationsNotifier::clearFilters()
{
    ++m_choices;
    publish(state().copyWith({.stations = QList<RadioStation>{},
                .currentPage = 1,
                .hasMore = true,
                .clearGenre = true,
                .clearCountry = true,
                .clearSort = true}),
        {StationsChange::Replaced, 0});
    // One load serves all three cleared settings; the QCoro task runs on without being awaited.
    loadStations(true);
}
