/*
 * Turns playback states and processing phases into fixed text by plain lookup, with no state kept
 * between calls. The phase texts start with ProcessingState, which differs from the enum's own
 * name, so text comparisons must use that form.
 */
#include "playbackstate.h"
#include "streamplayer.h"

QString playbackStateName(PlaybackState state)
{
    switch (state) {
    case PlaybackState::idle: return QStringLiteral("PlaybackState.idle");
    case PlaybackState::loading: return QStringLiteral("PlaybackState.loading");
    case PlaybackState::playing: return QStringLiteral("PlaybackState.playing");
    case PlaybackState::paused: return QStringLiteral("PlaybackState.paused");
    case PlaybackState::stopped: return QStringLiteral("PlaybackState.stopped");
    // Shares the return after the switch, so a value outside the enum also reads as error.
    case PlaybackState::error: break;
    }
    return QStringLiteral("PlaybackState.error");
}

QString processingPhaseName(ProcessingPhase phase)
{
    switch (phase) {
    case ProcessingPhase::idle: return QStringLiteral("ProcessingState.idle");
    case ProcessingPhase::loading: return QStringLiteral("ProcessingState.loading");
    case ProcessingPhase::buffering: return QStringLiteral("ProcessingState.buffering");
    case ProcessingPhase::ready: return QStringLiteral("ProcessingState.ready");
    // Likewise falls to the final return.
    case ProcessingPhase::completed: break;
    }
    return QStringLiteral("ProcessingState.completed");
}
