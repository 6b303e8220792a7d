#pragma once

#include "mediacontrolsbackend.h"
#include "medianotificationservice.h"

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

// The media controls: which station and now-playing text they show, with
// which picture, and what their buttons do. One per process, in
// mediaNotificationService; written once for every system's backend.
class MediaControlsService : public QObject, public MediaNotificationService
{
    Q_OBJECT

public:
    // `baseUrl`: the catalogue server's, for pictures given as paths and for
    // the station icon fallback. `initDelay`: how long init waits before
    // starting the backend (the Windows controls want the window first).
    MediaControlsService(std::unique_ptr<MediaControlsBackend> backend, QString baseUrl,
                         std::chrono::milliseconds initDelay = {}, QObject *parent = nullptr);
    ~MediaControlsService() override;

    QCoro::Task<> init();
    QCoro::Task<> dispose();
    [[nodiscard]] bool isReady() const { return m_ready; }

    void updateStation(const RadioStation &station) override;
    void updateMetadata(const std::optional<RadioMetadata> &metadata) override;
    void updatePlaybackState(bool playing) override;
    void updateVolume(double volume);

    // What the controls' other requests do; the composition root wires them.
    void setVolumeHandler(std::function<void(double)> handler) { m_onVolume = std::move(handler); }
    void setRaiseHandler(std::function<void()> handler) { m_onRaise = std::move(handler); }
    void setQuitHandler(std::function<void()> handler) { m_onQuit = std::move(handler); }

    // An address the controls can fetch: empty for none or for inline data,
    // http(s) as it is, anything else joined to the server's address.
    [[nodiscard]] QString toAbsoluteUrl(const std::optional<QString> &url) const;
    // What is shown for a station and, maybe, its now-playing record.
    [[nodiscard]] MediaControlsBackend::Display displayFor(const RadioStation &station,
                                                           const std::optional<RadioMetadata> &metadata) const;

private:
    void refresh();
    void onButton(MediaControlsBackend::Button button);

    std::unique_ptr<MediaControlsBackend> m_backend;
    QString m_baseUrl;
    std::chrono::milliseconds m_initDelay;
    bool m_ready = false;
    bool m_playing = false;
    std::optional<RadioStation> m_station;
    std::optional<RadioMetadata> m_metadata;
    std::function<void(double)> m_onVolume;
    std::function<void()> m_onRaise;
    std::function<void()> m_onQuit;
};
