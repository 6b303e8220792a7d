#include "streamprobe.h"

StreamProbe::StreamProbe(MakePlayer makePlayer)
    : m_makePlayer(std::move(makePlayer))
{
}

QCoro::Task<std::optional<QString>> StreamProbe::tryStream(QString url)
{
    // Shared with the task: a probe dropped mid-way still closes its player.
    std::shared_ptr<StreamPlayer> player = m_makePlayer();
    std::optional<QString> failure;
    try {
        co_await player->setSource(url);
    } catch (const StreamPlayerError &error) {
        failure = QString::fromUtf8(error.what());
    }
    try {
        co_await player->stop();
    } catch (const StreamPlayerError &) {
        // Closing a stream that never opened has nothing to undo.
    }
    co_return failure;
}
