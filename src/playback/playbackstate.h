#pragma once

#include <QMetaType>
#include <QString>

// What the player is doing, as the rest of the app sees it.
enum class PlaybackState {
    idle,
    loading,
    playing,
    paused,
    stopped,
    error,
};

// "PlaybackState.playing" and so on.
[[nodiscard]] QString playbackStateName(PlaybackState state);

Q_DECLARE_METATYPE(PlaybackState)
