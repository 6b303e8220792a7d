#pragma once

#include "core/providerkinds.h"
#include "catalogue/apiservice.h"
#include "preferencesstore.h"

#include <QMetaType>
#include <QSet>

#include <optional>

class VotesState
{
    Q_GADGET
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(QString error READ errorText CONSTANT)

public:
    QSet<qint64> votedStationIds;
    bool isLoading = false;
    std::optional<QString> error;

    struct Changes
    {
        std::optional<QSet<qint64>> votedStationIds;
        std::optional<bool> isLoading;
        std::optional<QString> error;
    };
    // A copy with the given fields replaced; the error is never carried over.
    [[nodiscard]] VotesState copyWith(const Changes &changes) const
    {
        VotesState next;
        next.votedStationIds = changes.votedStationIds.value_or(votedStationIds);
        next.isLoading = changes.isLoading.value_or(isLoading);
        next.error = changes.error;
        return next;
    }

    [[nodiscard]] bool hasVoted(qint64 stationId) const { return votedStationIds.contains(stationId); }
    [[nodiscard]] QString errorText() const { return error.value_or(QString()); }
};
Q_DECLARE_METATYPE(VotesState)

// Sends the user's votes and remembers which stations were voted for, so a
// station gets one vote at most.
class VotesNotifier : public StateNotifier<VotesState>
{
    Q_OBJECT
    Q_PROPERTY(VotesState state READ state NOTIFY stateChanged)

public:
    VotesNotifier(ApiService *api, PreferencesStore *store, QObject *parent = nullptr);

    // True when the vote was accepted now; false when it was not sent
    // (already voted) or the server did not accept it.
    QCoro::Task<bool> voteForStation(qint64 stationId);

    [[nodiscard]] bool isLoaded() const { return m_loaded; }

Q_SIGNALS:
    void loaded();

private:
    QCoro::Task<> loadVotedStations();
    QCoro::Task<> saveVotedStations();

    ApiService *m_api;
    PreferencesStore *m_store;
    bool m_loaded = false;
};
