#pragma once

#include "core/providerkinds.h"

#include <memory>

// The values the screens derive from the player's, the favourites' and the
// votes' states, computed again on each change of the state they read. Each
// takes the notifier itself or its mirror in the window's process alike:
// both have the `state` property and the `stateChanged` signal.
namespace DerivedState {

// bool
std::unique_ptr<DerivedValue> isPlaying(QObject *player);
// RadioStation, or nothing
std::unique_ptr<DerivedValue> currentStation(QObject *player);
// double
std::unique_ptr<DerivedValue> volume(QObject *player);
// station id -> bool
std::unique_ptr<KeyedDerivedValue> isFavorite(QObject *favorites);
std::unique_ptr<KeyedDerivedValue> hasVoted(QObject *votes);

} // namespace DerivedState
