#pragma once

#include "catalogue/radiometadata.h"
#include "catalogue/radiostation.h"
#include "playbackstate.h"
#include "streamplayer.h"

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
    // The stream's codec and bitrate as the player decodes them (not the
    // catalogue's word for them): "" and 0 while unknown.
    Q_PROPERTY(QString streamCodec READ streamCodec CONSTANT)
    Q_PROPERTY(int streamBitrate READ streamBitrate CONSTANT)

public:
    std::optional<RadioStation> currentStation;
    std::optional<RadioMetadata> metadata;
    PlaybackState playbackState = PlaybackState::idle;
    double volume = 0.7;
    std::optional<QString> error;
    // The stream dropped after playing and is being reopened.
    bool reconnecting = false;
    StreamFormat streamFormat;

    struct Changes
    {
        std::optional<RadioStation> currentStation;
        std::optional<RadioMetadata> metadata;
        std::optional<PlaybackState> playbackState;
        std::optional<double> volume;
        std::optional<QString> error;
        std::optional<bool> reconnecting;
        std::optional<StreamFormat> streamFormat;
        bool clearMetadata = false;
    };
    // A copy with the given fields replaced. The error is never carried over,
    // so every change made without one clears it.
    [[nodiscard]] PlayerState copyWith(const Changes &changes) const;

    [[nodiscard]] bool hasStation() const { return currentStation.has_value(); }
    [[nodiscard]] RadioStation station() const { return currentStation.value_or(RadioStation()); }
    [[nodiscard]] bool hasMetadata() const { return metadata.has_value(); }
    [[nodiscard]] RadioMetadata metadataValue() const { return metadata.value_or(RadioMetadata()); }
    [[nodiscard]] QString streamCodec() const { return streamFormat.codec; }
    [[nodiscard]] int streamBitrate() const { return streamFormat.bitrate; }
    // "idle", "loading", "playing", "paused", "stopped" or "error".
    [[nodiscard]] QString playbackStateText() const;
};
Q_DECLARE_METATYPE(PlayerState)
