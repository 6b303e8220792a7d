/*
 * Wraps a notifier's state in values that are computed by a small function and computed again at
 * each stateChanged. The helpers hold the notifier as a bare pointer, so it has to outlive the
 * values built from it.
 */
#include "derivedstate.h"

#include "localstate/favoritesstate.h"
#include "localstate/votesnotifier.h"
#include "playback/playerstate.h"

namespace {

template<typename State>
State stateOf(const QObject *notifier)
{
    // A property that is missing or holds another type gives a default-constructed State, with no
    // error.
    return notifier->property("state").value<State>();
}

template<typename State, typename Compute>
std::unique_ptr<DerivedValue> derivedFrom(QObject *notifier, Compute compute)
{
    auto value = std::make_unique<DerivedValue>([notifier, compute] { return compute(stateOf<State>(notifier)); });
    // The notifier is only known as a QObject, so signal and slot are matched by name at run time,
    // and a renamed one fails then, not in the build. The connection ends with the value.
    QObject::connect(notifier, SIGNAL(stateChanged()), value.get(), SLOT(recompute()));
    return value;
}

template<typename State, typename Test>
std::unique_ptr<KeyedDerivedValue> keyedFrom(QObject *notifier, Test test)
{
    return std::make_unique<KeyedDerivedValue>(
        [notifier, test](qint64 key) { return QVariant(test(stateOf<State>(notifier), key)); },
        [notifier](DerivedValue &entry) { QObject::connect(notifier, SIGNAL(stateChanged()), &entry, SLOT(recompute())); });
}

} // namespace

namespace DerivedState {

std::unique_ptr<DerivedValue> isPlaying(QObject *player)
{
    return derivedFrom<PlayerState>(
        player, [](const PlayerState &state) { return QVariant(state.playbackState == PlaybackState::playing); });
}

std::unique_ptr<DerivedValue> currentStation(QObject *player)
{
    return derivedFrom<PlayerState>(player, [](const PlayerState &state) {
        // An invalid QVariant stands for no station.
        return state.currentStation ? QVariant::fromValue(*state.currentStation) : QVariant();
    });
}

std::unique_ptr<DerivedValue> volume(QObject *player)
{
    return derivedFrom<PlayerState>(player, [](const PlayerState &state) { return QVariant(state.volume); });
}

std::unique_ptr<KeyedDerivedValue> isFavorite(QObject *favorites)
{
    return keyedFrom<FavoritesState>(
        favorites, [](const FavoritesState &state, qint64 id) { return state.favoriteIds.contains(id); });
}

std::unique_ptr<KeyedDerivedValue> hasVoted(QObject *votes)
{
    return keyedFrom<VotesState>(votes, [](const VotesState &state, qint64 id) { return state.hasVoted(id); });
}

} // namespace DerivedState
