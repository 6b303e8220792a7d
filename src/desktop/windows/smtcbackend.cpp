// The media controls of Windows: the System Media Transport Controls, reached
// by a desktop program through ISystemMediaTransportControlsInterop, driven
// through the raw Windows Runtime interfaces of winrtmedia.h. Only what the
// shared MediaControlsService decides is passed on.
// Written from Microsoft's documentation of Windows.Media.SystemMediaTransportControls,
// RoGetActivationFactory and the HSTRING functions.
#include "desktop/windows/smtcbackend.h"

#include <roapi.h>

#include <QMetaObject>

#include <atomic>
#include <cstdio>
#include <mutex>
#include <stdexcept>
#include <string>

using Microsoft::WRL::ComPtr;
using namespace WinRtMedia;

namespace {

void check(HRESULT result, const char *call)
{
    if (FAILED(result)) {
        char code[16];
        std::snprintf(code, sizeof code, "0x%08lx", static_cast<unsigned long>(result));
        throw std::runtime_error(std::string(call) + " failed (HRESULT " + code + ")");
    }
}

// An HSTRING that lives as long as this object.
class HString
{
public:
    explicit HString(const QString &text)
    {
        check(WindowsCreateString(reinterpret_cast<const wchar_t *>(text.utf16()), UINT32(text.size()), &m_string),
              "WindowsCreateString");
    }
    ~HString() { WindowsDeleteString(m_string); }
    HString(const HString &) = delete;
    HString &operator=(const HString &) = delete;
    operator HSTRING() const { return m_string; }

private:
    HSTRING m_string = nullptr;
};

} // namespace

// The ButtonPressed handler. Presses arrive on a thread of the system's; they
// are handed to the backend's event loop, and dropped once it has let go.
class SmtcBackend::PressHandler final : public IButtonPressedHandler, public IAgileObject
{
public:
    explicit PressHandler(SmtcBackend *backend)
        : m_backend(backend)
    {
    }

    void detach()
    {
        const std::lock_guard lock(m_mutex);
        m_backend = nullptr;
    }

    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        if (!object)
            return E_POINTER;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IButtonPressedHandler))
            *object = static_cast<IButtonPressedHandler *>(this);
        else if (iid == IID_IAgileObject)
            *object = static_cast<IAgileObject *>(this);
        else {
            *object = nullptr;
            return E_NOINTERFACE;
        }
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }

    HRESULT STDMETHODCALLTYPE Invoke(ISystemMediaTransportControls *,
                                     ISystemMediaTransportControlsButtonPressedEventArgs *args) override
    {
        if (!args)
            return E_POINTER;
        SystemMediaTransportControlsButton button{};
        const HRESULT read = args->get_Button(&button);
        if (FAILED(read))
            return read;
        const MediaControlsBackend::Button pressed = SmtcBackend::buttonOf(button);
        const std::lock_guard lock(m_mutex);
        if (SmtcBackend *backend = m_backend)
            QMetaObject::invokeMethod(backend, [backend, pressed] { Q_EMIT backend->buttonPressed(pressed); },
                                      Qt::QueuedConnection);
        return S_OK;
    }

private:
    ~PressHandler() = default;

    std::atomic<ULONG> m_references{1};
    std::mutex m_mutex;
    SmtcBackend *m_backend;
};

SmtcBackend::SmtcBackend(std::unique_ptr<SmtcRuntime> runtime, QObject *parent)
    : MediaControlsBackend(parent)
    , m_runtime(std::move(runtime))
{
}

SmtcBackend::~SmtcBackend()
{
    try {
        stop();
    } catch (const std::exception &) {
        // The system keeps nothing of ours that it could call back into:
        // the handler was detached before the error.
    }
}

MediaControlsBackend::Button SmtcBackend::buttonOf(SystemMediaTransportControlsButton button)
{
    switch (button) {
    case SystemMediaTransportControlsButton::Play: return Button::play;
    case SystemMediaTransportControlsButton::Pause: return Button::pause;
    case SystemMediaTransportControlsButton::Stop: return Button::stop;
    case SystemMediaTransportControlsButton::Next: return Button::next;
    case SystemMediaTransportControlsButton::Previous: return Button::previous;
    default: return Button::other;
    }
}

void SmtcBackend::start()
{
    if (m_controls)
        return;
    ComPtr<ISystemMediaTransportControls> controls = m_runtime->controls();
    check(controls->put_IsPlayEnabled(true), "put_IsPlayEnabled");
    check(controls->put_IsPauseEnabled(true), "put_IsPauseEnabled");
    check(controls->put_IsStopEnabled(true), "put_IsStopEnabled");
    check(controls->put_IsNextEnabled(false), "put_IsNextEnabled");
    check(controls->put_IsPreviousEnabled(false), "put_IsPreviousEnabled");
    check(controls->put_IsFastForwardEnabled(false), "put_IsFastForwardEnabled");
    check(controls->put_IsRewindEnabled(false), "put_IsRewindEnabled");
    check(controls->put_IsRecordEnabled(false), "put_IsRecordEnabled");
    ComPtr<PressHandler> handler;
    handler.Attach(new PressHandler(this));
    EventRegistrationToken token{};
    check(controls->add_ButtonPressed(handler.Get(), &token), "add_ButtonPressed");
    const HRESULT enabled = controls->put_IsEnabled(true);
    if (FAILED(enabled)) {
        handler->detach();
        controls->remove_ButtonPressed(token);
        check(enabled, "put_IsEnabled");
    }
    m_controls = std::move(controls);
    m_handler = std::move(handler);
    m_pressed = token;
}

void SmtcBackend::show(const Display &display)
{
    if (!m_controls)
        return;
    ComPtr<ISystemMediaTransportControlsDisplayUpdater> updater;
    check(m_controls->get_DisplayUpdater(&updater), "get_DisplayUpdater");
    check(updater->put_Type(MediaPlaybackType::Music), "put_Type");
    ComPtr<IMusicDisplayProperties> music;
    check(updater->get_MusicProperties(&music), "get_MusicProperties");
    check(music->put_Title(HString(display.title)), "put_Title");
    check(music->put_Artist(HString(display.artist)), "put_Artist");
    // The album title came with Windows 10's second version of the properties.
    ComPtr<IMusicDisplayProperties2> album;
    if (SUCCEEDED(music.As(&album)))
        check(album->put_AlbumTitle(HString(display.album)), "put_AlbumTitle");
    if (display.thumbnail.isEmpty()) {
        check(updater->put_Thumbnail(nullptr), "put_Thumbnail");
    } else {
        const ComPtr<IRandomAccessStreamReference> picture = m_runtime->picture(display.thumbnail);
        check(updater->put_Thumbnail(picture.Get()), "put_Thumbnail");
    }
    check(updater->Update(), "Update");
}

void SmtcBackend::setPlaying(bool playing)
{
    if (m_controls)
        check(m_controls->put_PlaybackStatus(playing ? MediaPlaybackStatus::Playing : MediaPlaybackStatus::Paused),
              "put_PlaybackStatus");
}

void SmtcBackend::setVolume(double)
{
    // The Windows controls show no volume; the system mixer has it.
}

void SmtcBackend::stop()
{
    if (!m_controls)
        return;
    // Whatever fails below, no press reaches this object any more.
    m_handler->detach();
    const ComPtr<ISystemMediaTransportControls> controls = std::move(m_controls);
    m_handler.Reset();
    check(controls->remove_ButtonPressed(m_pressed), "remove_ButtonPressed");
    check(controls->put_IsEnabled(false), "put_IsEnabled");
}

// --- The system's own -------------------------------------------------------

namespace {

template<typename Interface>
ComPtr<Interface> activationFactory(const wchar_t *className)
{
    ComPtr<Interface> factory;
    check(RoGetActivationFactory(HString(QString::fromWCharArray(className)), __uuidof(Interface),
                                 reinterpret_cast<void **>(factory.GetAddressOf())),
          "RoGetActivationFactory");
    return factory;
}

class WindowsSmtcRuntime : public SmtcRuntime
{
public:
    ~WindowsSmtcRuntime() override
    {
        if (m_window)
            DestroyWindow(m_window);
    }

    ComPtr<ISystemMediaTransportControls> controls() override
    {
        // The activation functions need a Windows Runtime apartment on this
        // thread; the one Qt opened already does (S_FALSE), otherwise a
        // single-threaded one is opened for the rest of the program's life.
        const HRESULT initialised = RoInitialize(RO_INIT_SINGLETHREADED);
        if (initialised != RPC_E_CHANGED_MODE)
            check(initialised, "RoInitialize");
        const auto interop =
                activationFactory<ISystemMediaTransportControlsInterop>(L"Windows.Media.SystemMediaTransportControls");
        ComPtr<ISystemMediaTransportControls> controls;
        check(interop->GetForWindow(anchor(), __uuidof(ISystemMediaTransportControls),
                                    reinterpret_cast<void **>(controls.GetAddressOf())),
              "GetForWindow");
        return controls;
    }

    ComPtr<IRandomAccessStreamReference> picture(const QString &address) override
    {
        const auto uris = activationFactory<IUriRuntimeClassFactory>(L"Windows.Foundation.Uri");
        ComPtr<IUriRuntimeClass> uri;
        check(uris->CreateUri(HString(address), &uri), "CreateUri");
        const auto references = activationFactory<IRandomAccessStreamReferenceStatics>(
                L"Windows.Storage.Streams.RandomAccessStreamReference");
        ComPtr<IRandomAccessStreamReference> reference;
        check(references->CreateFromUri(uri.Get(), &reference), "CreateFromUri");
        return reference;
    }

private:
    // The controls belong to a top-level window of the process; a hidden
    // window of their own keeps them apart from the screens' window.
    HWND anchor()
    {
        if (m_window)
            return m_window;
        static const wchar_t ClassName[] = L"TavuroRadioMediaControls";
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = DefWindowProcW;
        windowClass.hInstance = GetModuleHandleW(nullptr);
        windowClass.lpszClassName = ClassName;
        if (!RegisterClassW(&windowClass) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
            check(HRESULT_FROM_WIN32(GetLastError()), "RegisterClassW");
        m_window = CreateWindowExW(0, ClassName, L"Tavuro Radio", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                   CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, windowClass.hInstance, nullptr);
        if (!m_window)
            check(HRESULT_FROM_WIN32(GetLastError()), "CreateWindowExW");
        return m_window;
    }

    HWND m_window = nullptr;
};

} // namespace

std::unique_ptr<SmtcRuntime> systemSmtcRuntime()
{
    return std::make_unique<WindowsSmtcRuntime>();
}

std::unique_ptr<MediaControlsBackend> systemMediaControls()
{
    return std::make_unique<SmtcBackend>(systemSmtcRuntime());
}

std::chrono::milliseconds systemMediaControlsDelay()
{
    // The controls come up reliably only once the desktop has settled the
    // program's first window.
    return std::chrono::milliseconds(500);
}
