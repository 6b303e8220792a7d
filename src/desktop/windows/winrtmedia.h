#pragma once

// The Windows Runtime interfaces behind the System Media Transport Controls,
// in their raw ABI form, for a desktop program built without C++/WinRT.
// Written from Microsoft's documentation of Windows.Media,
// Windows.Storage.Streams and Windows.Foundation and of
// ISystemMediaTransportControlsInterop (systemmediatransportcontrolsinterop.h).
// mingw-w64 10's headers carry none of them; they live in a namespace of
// their own so that newer headers that do cannot clash with them.
//
// Each interface lists its methods in the order of its Windows metadata,
// which is the order of its vtable after IInspectable's three; an interface
// id is the one the metadata gives it, and the one of the parameterised
// event handler is derived from its type signature as the Windows Runtime
// type system specifies (a version 5 UUID over that signature).

#include <windows.h>

#include <eventtoken.h>
#include <inspectable.h>
#include <winstring.h>

#include <cstdint>

namespace WinRtMedia {

// Windows.Media.MediaPlaybackStatus
enum class MediaPlaybackStatus : std::int32_t { Closed = 0, Changing = 1, Stopped = 2, Playing = 3, Paused = 4 };
// Windows.Media.MediaPlaybackType
enum class MediaPlaybackType : std::int32_t { Unknown = 0, Music = 1, Video = 2, Image = 3 };
// Windows.Media.SystemMediaTransportControlsButton
enum class SystemMediaTransportControlsButton : std::int32_t {
    Play = 0,
    Pause = 1,
    Stop = 2,
    Record = 3,
    FastForward = 4,
    Rewind = 5,
    Next = 6,
    Previous = 7,
    ChannelUp = 8,
    ChannelDown = 9,
};

// Windows.Foundation.Uri, Windows.Storage.Streams.RandomAccessStreamReference
// and the display properties of other media kinds are only passed through.
struct IUriRuntimeClass : IInspectable {};
struct IRandomAccessStreamReference : IInspectable {};

// Windows.Foundation.IUriRuntimeClassFactory
struct IUriRuntimeClassFactory : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE CreateUri(HSTRING uri, IUriRuntimeClass **instance) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateWithRelativeUri(HSTRING baseUri, HSTRING relativeUri,
                                                            IUriRuntimeClass **instance) = 0;
};

// Windows.Storage.Streams.IRandomAccessStreamReferenceStatics
struct IRandomAccessStreamReferenceStatics : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE CreateFromFile(IInspectable *file, IRandomAccessStreamReference **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFromUri(IUriRuntimeClass *uri, IRandomAccessStreamReference **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE CreateFromStream(IInspectable *stream, IRandomAccessStreamReference **value) = 0;
};

// Windows.Media.IMusicDisplayProperties
struct IMusicDisplayProperties : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Title(HSTRING *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Title(HSTRING value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AlbumArtist(HSTRING *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AlbumArtist(HSTRING value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Artist(HSTRING *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Artist(HSTRING value) = 0;
};

// Windows.Media.IMusicDisplayProperties2 (the same object, Windows 10 on)
struct IMusicDisplayProperties2 : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_AlbumTitle(HSTRING *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AlbumTitle(HSTRING value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_TrackNumber(UINT32 *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_TrackNumber(UINT32 value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Genres(IInspectable **value) = 0;
};

// Windows.Media.ISystemMediaTransportControlsDisplayUpdater
struct ISystemMediaTransportControlsDisplayUpdater : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Type(MediaPlaybackType *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Type(MediaPlaybackType value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_AppMediaId(HSTRING *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_AppMediaId(HSTRING value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_Thumbnail(IRandomAccessStreamReference **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_Thumbnail(IRandomAccessStreamReference *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_MusicProperties(IMusicDisplayProperties **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_VideoProperties(IInspectable **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_ImageProperties(IInspectable **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE CopyFromFileAsync(MediaPlaybackType type, IInspectable *source,
                                                        IInspectable **operation) = 0;
    virtual HRESULT STDMETHODCALLTYPE ClearAll() = 0;
    virtual HRESULT STDMETHODCALLTYPE Update() = 0;
};

// Windows.Media.ISystemMediaTransportControlsButtonPressedEventArgs
struct ISystemMediaTransportControlsButtonPressedEventArgs : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_Button(SystemMediaTransportControlsButton *value) = 0;
};

struct ISystemMediaTransportControls;

// Windows.Foundation.TypedEventHandler<SystemMediaTransportControls,
//     SystemMediaTransportControlsButtonPressedEventArgs>
struct IButtonPressedHandler : IUnknown
{
    virtual HRESULT STDMETHODCALLTYPE Invoke(ISystemMediaTransportControls *sender,
                                             ISystemMediaTransportControlsButtonPressedEventArgs *args) = 0;
};

// Windows.Media.ISystemMediaTransportControls
struct ISystemMediaTransportControls : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE get_PlaybackStatus(MediaPlaybackStatus *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_PlaybackStatus(MediaPlaybackStatus value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_DisplayUpdater(ISystemMediaTransportControlsDisplayUpdater **value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_SoundLevel(std::int32_t *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsPlayEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsPlayEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsStopEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsStopEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsPauseEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsPauseEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsRecordEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsRecordEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsFastForwardEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsFastForwardEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsRewindEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsRewindEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsPreviousEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsPreviousEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsNextEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsNextEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsChannelUpEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsChannelUpEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE get_IsChannelDownEnabled(boolean *value) = 0;
    virtual HRESULT STDMETHODCALLTYPE put_IsChannelDownEnabled(boolean value) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_ButtonPressed(IButtonPressedHandler *handler, EventRegistrationToken *token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_ButtonPressed(EventRegistrationToken token) = 0;
    virtual HRESULT STDMETHODCALLTYPE add_PropertyChanged(IUnknown *handler, EventRegistrationToken *token) = 0;
    virtual HRESULT STDMETHODCALLTYPE remove_PropertyChanged(EventRegistrationToken token) = 0;
};

// systemmediatransportcontrolsinterop.h: the activation factory of
// Windows.Media.SystemMediaTransportControls hands a desktop program the
// controls of one of its top-level windows.
struct ISystemMediaTransportControlsInterop : IInspectable
{
    virtual HRESULT STDMETHODCALLTYPE GetForWindow(HWND appWindow, REFIID riid, void **mediaTransportControl) = 0;
};

} // namespace WinRtMedia

// The interface ids, so that __uuidof and IID_PPV_ARGS know them.
__CRT_UUID_DECL(WinRtMedia::IUriRuntimeClass, 0x9e365e57, 0x48b2, 0x4160, 0x95, 0x6f, 0xc7, 0x38, 0x51, 0x20, 0xbb, 0xfc)
__CRT_UUID_DECL(WinRtMedia::IUriRuntimeClassFactory, 0x44a9796f, 0x723e, 0x4fdf, 0xa2, 0x18, 0x03, 0x3e, 0x75, 0xb0, 0xc0, 0x84)
__CRT_UUID_DECL(WinRtMedia::IRandomAccessStreamReference, 0x33ee3134, 0x1dd6, 0x4e3a, 0x80, 0x67, 0xd1, 0xc1, 0x62, 0xe8, 0x64, 0x2b)
__CRT_UUID_DECL(WinRtMedia::IRandomAccessStreamReferenceStatics, 0x857309dc, 0x3fbf, 0x4e7d, 0x98, 0x6f, 0xef, 0x3b, 0x1a, 0x07, 0xa9, 0x64)
__CRT_UUID_DECL(WinRtMedia::IMusicDisplayProperties, 0x6bbf0c59, 0xd0a0, 0x4d26, 0x92, 0xa0, 0xf9, 0x78, 0xe1, 0xd1, 0x8e, 0x7b)
__CRT_UUID_DECL(WinRtMedia::IMusicDisplayProperties2, 0x00368462, 0x97d3, 0x44b9, 0xb0, 0x0f, 0x00, 0x8a, 0xfc, 0xef, 0xaf, 0x18)
__CRT_UUID_DECL(WinRtMedia::ISystemMediaTransportControlsDisplayUpdater, 0x8abbc53e, 0xfa55, 0x4ecf, 0xad, 0x8e, 0xc9, 0x84, 0xe5, 0xdd, 0x15, 0x50)
__CRT_UUID_DECL(WinRtMedia::ISystemMediaTransportControlsButtonPressedEventArgs, 0xb7f47116, 0xa56f, 0x4dc8, 0x9e, 0x11, 0x92, 0x03, 0x1f, 0x4a, 0x87, 0xc2)
// pinterface({9de1c534-6ae1-11e0-84e1-18a905bcc53f};
//   rc(Windows.Media.SystemMediaTransportControls;{99fa3ff4-1742-42a6-902e-087d41f965ec});
//   rc(Windows.Media.SystemMediaTransportControlsButtonPressedEventArgs;{b7f47116-a56f-4dc8-9e11-92031f4a87c2}))
__CRT_UUID_DECL(WinRtMedia::IButtonPressedHandler, 0x0557e996, 0x7b23, 0x5bae, 0xaa, 0x81, 0xea, 0x0d, 0x67, 0x11, 0x43, 0xa4)
__CRT_UUID_DECL(WinRtMedia::ISystemMediaTransportControls, 0x99fa3ff4, 0x1742, 0x42a6, 0x90, 0x2e, 0x08, 0x7d, 0x41, 0xf9, 0x65, 0xec)
__CRT_UUID_DECL(WinRtMedia::ISystemMediaTransportControlsInterop, 0xddb0472d, 0xc911, 0x4a1f, 0x86, 0xd9, 0xdc, 0x3d, 0x71, 0xa9, 0x5f, 0x5a)
