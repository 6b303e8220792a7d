#pragma once

#include "playback/streamplayer.h"

#include <QStringList>

#include <functional>
#include <memory>

// A player whose answers the test scripts: the state it reports at each read
// of the start-up checks, and failures of its operations.
class FakePlayer : public StreamPlayer
{
public:
    std::function<StreamPlayerState(int read)> script = [](int) { return StreamPlayerState{}; };
    QString sourceError; // setSource throws this when set
    QStringList calls;
    double lastVolume = -1;
    QList<bool> evenLoudness; // every change asked for
    int reads = 0;
    // Announce the scripted state on play, as a real player's events would.
    bool reportOnPlay = false;

    StreamPlayerState currentState() const override { return script(const_cast<FakePlayer *>(this)->reads++); }
    double volume() const override { return lastVolume; }

    QCoro::Task<> stop() override
    {
        calls << "stop";
        co_return;
    }
    QCoro::Task<> setSource(QString url) override
    {
        calls << "source " + url;
        if (!sourceError.isEmpty())
            throw StreamPlayerError(sourceError);
        co_return;
    }
    QCoro::Task<> play() override
    {
        calls << "play";
        if (reportOnPlay)
            report(script(0));
        co_return;
    }
    QCoro::Task<> pause() override
    {
        calls << "pause";
        co_return;
    }
    QCoro::Task<> setVolume(double v) override
    {
        lastVolume = v;
        Q_EMIT volumeChanged(v);
        co_return;
    }
    void setEvenLoudness(bool enabled) override
    {
        if (evenLoudness.isEmpty() || evenLoudness.last() != enabled)
            evenLoudness << enabled;
    }
    void report(StreamPlayerState s) { Q_EMIT stateChanged(s); }

    // The outputs it lists, and each output it was told to play on.
    QList<AudioDevice> devices;
    QStringList outputs;
    QList<AudioDevice> audioDevices() const override { return devices; }
    void setAudioDevice(const QString &name) override { outputs << name; }
    void listDevices(QList<AudioDevice> list)
    {
        devices = std::move(list);
        Q_EMIT audioDevicesChanged(devices);
    }
};

// Makes players for a scope that play at once and say so, as a real one does
// once its stream is open; `made` is the last one made.
inline auto playingFakePlayers(FakePlayer *&made)
{
    return [&made] {
        auto player = std::make_unique<FakePlayer>();
        player->script = [](int) { return StreamPlayerState{true, ProcessingPhase::ready}; };
        player->reportOnPlay = true;
        made = player.get();
        return player;
    };
}
