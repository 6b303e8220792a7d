#pragma once

#include "desktop/mediacontrolsbackend.h"
#include "desktop/windows/winrtmedia.h"

#include <wrl/client.h>

#include <memory>

// What the media controls backend asks of Windows: the system's own in the
// app, fakes in its tests.
class SmtcRuntime
{
public:
    virtual ~SmtcRuntime() = default;
    // The controls of this program; throws std::runtime_error when there are none.
    virtual Microsoft::WRL::ComPtr<WinRtMedia::ISystemMediaTransportControls> controls() = 0;
    // The controls' picture for an absolute http(s) address; throws std::runtime_error.
    virtual Microsoft::WRL::ComPtr<WinRtMedia::IRandomAccessStreamReference> picture(const QString &address) = 0;
};

// The system's own: the controls of a hidden top-level window of the process,
// reached through the Windows Runtime's activation factories.
[[nodiscard]] std::unique_ptr<SmtcRuntime> systemSmtcRuntime();

// The System Media Transport Controls, driven through their documented ABI.
// Every failing call throws std::runtime_error naming the call and its HRESULT.
class SmtcBackend : public MediaControlsBackend
{
public:
    explicit SmtcBackend(std::unique_ptr<SmtcRuntime> runtime, QObject *parent = nullptr);
    ~SmtcBackend() override;

    void start() override;
    void show(const Display &display) override;
    void setPlaying(bool playing) override;
    void setVolume(double volume) override;
    void stop() override;

    // The name MediaControlsService knows a button by.
    [[nodiscard]] static Button buttonOf(WinRtMedia::SystemMediaTransportControlsButton button);

    class PressHandler;

private:
    std::unique_ptr<SmtcRuntime> m_runtime;
    Microsoft::WRL::ComPtr<WinRtMedia::ISystemMediaTransportControls> m_controls;
    Microsoft::WRL::ComPtr<PressHandler> m_handler;
    EventRegistrationToken m_pressed{};
};
