// The media controls of Windows: the System Media Transport Controls, reached
// for a desktop program through ISystemMediaTransportControlsInterop with
// C++/WinRT. Only what the shared MediaControlsService decides is passed on.
// Written from Microsoft's documentation (Windows.Media.SystemMediaTransportControls,
// ISystemMediaTransportControlsInterop::GetForWindow); it cannot be built on the
// Linux machines the project is developed on.
#include "desktop/mediacontrolsbackend.h"

#include <QWindow>

#include <windows.h>

#include <systemmediatransportcontrolsinterop.h>
#include <winrt/Windows.Foundation.h>
#include <winrt/Windows.Media.h>
#include <winrt/Windows.Storage.Streams.h>

#include <stdexcept>

using namespace winrt::Windows::Media;

namespace {

QString buttonName(SystemMediaTransportControlsButton button)
{
    switch (button) {
    case SystemMediaTransportControlsButton::Play: return QStringLiteral("play");
    case SystemMediaTransportControlsButton::Pause: return QStringLiteral("pause");
    case SystemMediaTransportControlsButton::Stop: return QStringLiteral("stop");
    case SystemMediaTransportControlsButton::Next: return QStringLiteral("next");
    case SystemMediaTransportControlsButton::Previous: return QStringLiteral("previous");
    default: return QStringLiteral("other");
    }
}

class SmtcBackend : public MediaControlsBackend
{
public:
    void start() override
    {
        try {
            // The controls belong to a top-level window of the process; a
            // window of their own keeps them apart from the screens' window.
            m_anchor = std::make_unique<QWindow>();
            m_anchor->create();
            const auto interop = winrt::get_activation_factory<SystemMediaTransportControls,
                                                               ISystemMediaTransportControlsInterop>();
            winrt::check_hresult(interop->GetForWindow(reinterpret_cast<HWND>(m_anchor->winId()),
                                                       winrt::guid_of<SystemMediaTransportControls>(),
                                                       winrt::put_abi(m_controls)));
            m_controls.IsPlayEnabled(true);
            m_controls.IsPauseEnabled(true);
            m_controls.IsStopEnabled(true);
            m_controls.IsNextEnabled(false);
            m_controls.IsPreviousEnabled(false);
            m_controls.IsFastForwardEnabled(false);
            m_controls.IsRewindEnabled(false);
            m_controls.IsEnabled(true);
            // Presses arrive on a system thread: hand them to the event loop.
            m_pressed = m_controls.ButtonPressed([this](auto &&, SystemMediaTransportControlsButtonPressedEventArgs const &args) {
                const QString name = buttonName(args.Button());
                QMetaObject::invokeMethod(this, [this, name] { Q_EMIT buttonPressed(name); }, Qt::QueuedConnection);
            });
        } catch (const winrt::hresult_error &error) {
            throw std::runtime_error(QString::fromWCharArray(error.message().c_str()).toStdString());
        }
    }

    void show(const Display &display) override
    {
        if (!m_controls)
            return;
        auto updater = m_controls.DisplayUpdater();
        updater.Type(MediaPlaybackType::Music);
        auto music = updater.MusicProperties();
        music.Title(winrt::hstring(display.title.toStdWString()));
        music.Artist(winrt::hstring(display.artist.toStdWString()));
        music.AlbumTitle(winrt::hstring(display.album.toStdWString()));
        if (display.thumbnail.isEmpty()) {
            updater.Thumbnail(nullptr);
        } else {
            updater.Thumbnail(winrt::Windows::Storage::Streams::RandomAccessStreamReference::CreateFromUri(
                    winrt::Windows::Foundation::Uri(winrt::hstring(display.thumbnail.toStdWString()))));
        }
        updater.Update();
    }

    void setPlaying(bool playing) override
    {
        if (m_controls)
            m_controls.PlaybackStatus(playing ? MediaPlaybackStatus::Playing : MediaPlaybackStatus::Paused);
    }

    void setVolume(double) override
    {
        // The Windows controls show no volume; the system mixer has it.
    }

    void stop() override
    {
        if (!m_controls)
            return;
        m_controls.ButtonPressed(m_pressed);
        m_controls.IsEnabled(false);
        m_controls = nullptr;
        m_anchor.reset();
    }

private:
    std::unique_ptr<QWindow> m_anchor;
    SystemMediaTransportControls m_controls{nullptr};
    winrt::event_token m_pressed{};
};

} // namespace

std::unique_ptr<MediaControlsBackend> systemMediaControls()
{
    return std::make_unique<SmtcBackend>();
}

std::chrono::milliseconds systemMediaControlsDelay()
{
    // The controls come up reliably only once the desktop has settled the
    // program's first window.
    return std::chrono::milliseconds(500);
}
