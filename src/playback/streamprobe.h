#pragma once

#include "streamplayer.h"

#include <QCoro/QCoroTask>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

// Tries a stream address before the listener keeps it: opens it in a player
// of its own, with no sound, and closes it again. What is playing meanwhile
// is left alone.
class StreamProbe
{
public:
    using MakePlayer = std::function<std::unique_ptr<StreamPlayer>()>;

    explicit StreamProbe(MakePlayer makePlayer);

    // Nothing when the stream opened; otherwise why it did not, for the
    // listener. The player's own open time-out bounds the wait.
    QCoro::Task<std::optional<QString>> tryStream(QString url);

private:
    MakePlayer m_makePlayer;
};
