/*
 * Makes the next state from the present one and a set of changes, and gives the playback state as
 * text.
 */
#include "playerstate.h"

PlayerState PlayerState::copyWith(const Changes &changes) const
{
    PlayerState next;
    next.currentStation = changes.currentStation ? changes.currentStation : currentStation;
    // clearMetadata wins: next starts without metadata, and a value offered in the same change is
    // dropped too.
    if (!changes.clearMetadata)
        next.metadata = changes.metadata ? changes.metadata : metadata;
    next.playbackState = changes.playbackState.value_or(playbackState);
    next.volume = changes.volume.value_or(volume);
    next.error = changes.error;
    next.reconnecting = changes.reconnecting.value_or(reconnecting);
    next.streamFormat = changes.streamFormat.value_or(streamFormat);
    return next;
}

QString PlayerState::playbackStateText() const
{
    // Keeps what follows the first dot.
    return playbackStateName(playbackState).section(QLatin1Char('.'), 1);
}
