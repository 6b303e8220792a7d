#pragma once

#include "core/providerkinds.h"
#include "catalogue/apiservice.h"
#include "stationsstate.h"

// How the station list changed with the latest state, so that a list view
// can insert the rows of a new page instead of rebuilding everything.
struct StationsChange
{
    enum Kind { Unchanged, Appended, Replaced };
    Kind kind = Unchanged;
    // For Appended: the index of the first new station.
    qsizetype first = 0;
};

// The home screen's catalogue: loads it page by page with the chosen sort
// and filters.
class StationsNotifier : public StateNotifier<StationsState>
{
    Q_OBJECT
    // Scripts see the state without its list: the rows come from the station
    // list model.
    Q_PROPERTY(StationsState state READ stateForScripts NOTIFY stateChanged)

public:
    static constexpr int PageSize = ApiService::PageSize;

    explicit StationsNotifier(ApiService *api, QObject *parent = nullptr);

    QCoro::Task<> loadStations(bool refresh = false);
    QCoro::Task<> refresh();
    QCoro::Task<> setSort(std::optional<QString> key);
    QCoro::Task<> setCountry(std::optional<QString> name);
    QCoro::Task<> setGenre(std::optional<QString> name);
    Q_INVOKABLE void clearFilters();

    // For QML: requestX starts the coroutine x and returns at once; an empty
    // text clears the setting.
    Q_INVOKABLE void requestLoadStations() { loadStations(); }
    Q_INVOKABLE void requestRefresh() { refresh(); }
    Q_INVOKABLE void requestSetSort(const QString &key) { setSort(optionalText(key)); }
    Q_INVOKABLE void requestSetCountry(const QString &name) { setCountry(optionalText(name)); }
    Q_INVOKABLE void requestSetGenre(const QString &name) { setGenre(optionalText(name)); }

    // What the list holds (its choices, the stations loaded so far and where
    // paging goes on), for a window of the app that starts where another
    // left off; restore() takes it back, ignoring what does not fit, and
    // tells whether there were stations to take (without them it takes the
    // choices alone, for the list to load afresh).
    [[nodiscard]] QVariantMap snapshot() const;
    bool restore(const QVariantMap &snapshot);

    [[nodiscard]] StationsChange lastChange() const { return m_lastChange; }
    [[nodiscard]] StationsState stateForScripts() const { return state().withoutList(); }

private:
    enum class Setting { sort, country, genre };
    QCoro::Task<> applySetting(Setting setting, std::optional<QString> value);
    void publish(StationsState next, StationsChange change = {});
    static std::optional<QString> optionalText(const QString &text)
    {
        return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
    }

    ApiService *m_api;
    StationsChange m_lastChange;
    // Bumped by every change of sort or filters. A load remembers the one it
    // started under; an answer fetched for older choices is thrown away.
    quint64 m_choices = 0;
    quint64 m_loadChoices = 0;
};
