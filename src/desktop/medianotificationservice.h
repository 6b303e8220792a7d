#pragma once

#include "catalogue/radiometadata.h"
#include "catalogue/radiostation.h"

#include <functional>
#include <optional>

// The operating system's media controls: they show the station, its
// now-playing text and whether it plays, and their buttons call back here.
class MediaNotificationService
{
public:
    virtual ~MediaNotificationService() = default;

    virtual void updateStation(const RadioStation &station) = 0;
    virtual void updateMetadata(const std::optional<RadioMetadata> &metadata) = 0;
    virtual void updatePlaybackState(bool playing) = 0;

    void setPlayHandler(std::function<void()> handler) { m_onPlay = std::move(handler); }
    void setPauseHandler(std::function<void()> handler) { m_onPause = std::move(handler); }
    void setStopHandler(std::function<void()> handler) { m_onStop = std::move(handler); }

protected:
    void play() const { call(m_onPlay); }
    void pause() const { call(m_onPause); }
    void stop() const { call(m_onStop); }

private:
    static void call(const std::function<void()> &handler)
    {
        if (handler)
            handler();
    }

    std::function<void()> m_onPlay;
    std::function<void()> m_onPause;
    std::function<void()> m_onStop;
};

// The one instance of the process, created by main before anything plays;
// null when the desktop offers no media controls.
extern MediaNotificationService *mediaNotificationService;
