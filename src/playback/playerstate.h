#pragma once

#include "catalogue/radiometadata.h"
#include "catalogue/radiostation.h"
#include "playbackstate.h"

#include <QMetaType>
#include <QObject>

#include <optional>

// What the player is doing, replaced whole on every change.
class PlayerState
{
    Q_GADGET
    Q_PROPERTY(bool hasStation READ hasStation CONSTANT)
    Q_PROPERTY(RadioStation station READ station CONSTANT)
    Q_PROPERTY(bool hasMetadata READ hasMetadata CONSTANT)
    Q_PROPERTY(RadioMetadata metadata READ metadataValue CONSTANT)
    Q_PROPERTY(QString playbackState READ playbackStateText CONSTANT)
    Q_PROPERTY(double volume MEMBER volume CONSTANT)
    Q_PROPERTY(bool reconnecting MEMBER reconnecting CONSTANT)

public:
    std::optional<RadioStation> currentStation;
    std::optional<RadioMetadata> metadata;
    PlaybackState playbackState = PlaybackState::idle;
    double volume = 0.7;
    std::optional<QString> error;
    // The stream dropped after playing and is being reopened.
    bool reconnecting = false;

    struct Changes
    {
        std::optional<RadioStation> currentStation;
        std::optional<RadioMetadata> metadata;
        std::optional<PlaybackState> playbackState;
        std::optional<double> volume;
        std::optional<QString> error;
        std::optional<bool> reconnecting;
        bool clearMetadata = false;
    };
    // A copy with the given fields replaced. The error is never carried over,
    // so every change made without one clears it.
    [[nodiscard]] PlayerState copyWith(const Changes &changes) const;

    [[nodiscard]] bool hasStation() const { return currentStation.has_value(); }
    [[nodiscard]] RadioStation station() const { return currentStation.value_or(RadioStation()); }
    [[nodiscard]] bool hasMetadata() const { return metadata.has_value(); }
    [[nodiscard]] RadioMetadata metadataValue() const { return metadata.value_or(RadioMetadata()); }
    // "idle", "loading", "playing", "paused", "stopped" or "error".
    [[nodiscard]] QString playbackStateText() const;
};
Q_DECLARE_METATYPE(PlayerState)
