// The media controls backend against fake Windows Runtime objects that
// implement the same ABI interfaces the system's do, and the system's own
// runtime where it has no such controls (Wine).
#include "desktop/windows/smtcbackend.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <map>
#include <thread>

using Microsoft::WRL::ComPtr;
using namespace WinRtMedia;

namespace {

// A null HSTRING is the Windows Runtime's empty string, for which the call gives length 0, so
// clearing a field reads back as empty text.
QString text(HSTRING string)
{
    UINT32 length = 0;
    const wchar_t *raw = WindowsGetStringRawBuffer(string, &length);
    return QString::fromWCharArray(raw, int(length));
}

// IUnknown and IInspectable for a fake implementing Interfaces, counting its
// references so that a test can see what the backend still holds.
template<typename First, typename... More>
class Fake : public First, public More...
{
public:
    // Each interface is a separate base with its own address, so the pointer must be cast to the
    // requested base before it is stored as void. IUnknown and IInspectable always go through
    // First, which gives the object one stable identity. The fold stops at the first match and is
    // simply false when More is empty.
    HRESULT STDMETHODCALLTYPE QueryInterface(REFIID iid, void **object) override
    {
        *object = nullptr;
        if (iid == __uuidof(IUnknown) || iid == __uuidof(IInspectable) || iid == __uuidof(First))
            *object = static_cast<First *>(this);
        else
            ((iid == __uuidof(More) ? (*object = static_cast<More *>(this), true) : false) || ...);
        if (!*object)
            return E_NOINTERFACE;
        // The reference added here belongs to the caller, as COM requires of a successful query.
        AddRef();
        return S_OK;
    }
    ULONG STDMETHODCALLTYPE AddRef() override { return ++m_references; }
    ULONG STDMETHODCALLTYPE Release() override
    {
        // The count is kept in a local because the object may be gone by the time it is returned.
        const ULONG left = --m_references;
        if (left == 0)
            delete this;
        return left;
    }
    // The fakes answer E_NOTIMPL to what the backend is not expected to call, so a new dependency
    // on such a call shows up as a failure result.
    HRESULT STDMETHODCALLTYPE GetIids(ULONG *, IID **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetRuntimeClassName(HSTRING *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE GetTrustLevel(TrustLevel *) override { return E_NOTIMPL; }

    // References held by others than the test's own.
    [[nodiscard]] ULONG heldElsewhere() const { return m_references - 1; }

protected:
    // Protected, so that outside code can end an object only through Release(), and virtual, so
    // that the delete there destroys the derived fake with its members.
    virtual ~Fake() = default;

private:
    // Starts at one for the creator, a reference that make() hands to its ComPtr. Atomic because
    // press() uses the objects from a second thread.
    std::atomic<ULONG> m_references{1};
};

template<typename T>
ComPtr<T> make()
{
    ComPtr<T> object;
    // Attach adopts the initial reference without adding one. Plain assignment would raise the
    // count to two, and the object would never be freed.
    object.Attach(new T);
    return object;
}

// Carries the address it was made for, so a test can tell which picture reached the display.
class FakePicture : public Fake<IRandomAccessStreamReference>
{
public:
    QString address;
};

// Records what is put into it. The setters use the comma operator: the assignment happens first,
// then S_OK is returned.
class FakeMusic : public Fake<IMusicDisplayProperties, IMusicDisplayProperties2>
{
public:
    QString title, artist, albumArtist, albumTitle;

    HRESULT STDMETHODCALLTYPE get_Title(HSTRING *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Title(HSTRING value) override { return title = text(value), S_OK; }
    HRESULT STDMETHODCALLTYPE get_AlbumArtist(HSTRING *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AlbumArtist(HSTRING value) override { return albumArtist = text(value), S_OK; }
    HRESULT STDMETHODCALLTYPE get_Artist(HSTRING *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Artist(HSTRING value) override { return artist = text(value), S_OK; }
    HRESULT STDMETHODCALLTYPE get_AlbumTitle(HSTRING *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AlbumTitle(HSTRING value) override { return albumTitle = text(value), S_OK; }
    HRESULT STDMETHODCALLTYPE get_TrackNumber(UINT32 *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_TrackNumber(UINT32) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Genres(IInspectable **) override { return E_NOTIMPL; }
};

// Stands for the display updater: it keeps the values last put and counts the Update() calls that
// would publish them.
class FakeUpdater : public Fake<ISystemMediaTransportControlsDisplayUpdater>
{
public:
    MediaPlaybackType type = MediaPlaybackType::Unknown;
    // Assigning takes a reference to the new picture and drops the old one, and null clears it.
    // That makes a leftover picture visible to a test.
    ComPtr<IRandomAccessStreamReference> thumbnail;
    ComPtr<FakeMusic> music = make<FakeMusic>();
    int updates = 0;
    // A test can set this to make Update() fail; the call is still counted.
    HRESULT updateResult = S_OK;

    HRESULT STDMETHODCALLTYPE get_Type(MediaPlaybackType *value) override { return *value = type, S_OK; }
    HRESULT STDMETHODCALLTYPE put_Type(MediaPlaybackType value) override { return type = value, S_OK; }
    HRESULT STDMETHODCALLTYPE get_AppMediaId(HSTRING *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_AppMediaId(HSTRING) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_Thumbnail(IRandomAccessStreamReference **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE put_Thumbnail(IRandomAccessStreamReference *value) override
    {
        return thumbnail = value, S_OK;
    }
    HRESULT STDMETHODCALLTYPE get_MusicProperties(IMusicDisplayProperties **value) override
    {
        // CopyTo adds a reference for the caller. The leak test relies on this: a backend that
        // fails to release the object leaves its count raised.
        return music.CopyTo(value);
    }
    HRESULT STDMETHODCALLTYPE get_VideoProperties(IInspectable **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_ImageProperties(IInspectable **) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE CopyFromFileAsync(MediaPlaybackType, IInspectable *, IInspectable **) override
    {
        return E_NOTIMPL;
    }
    HRESULT STDMETHODCALLTYPE ClearAll() override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE Update() override
    {
        ++updates;
        return updateResult;
    }
};

class FakePress : public Fake<ISystemMediaTransportControlsButtonPressedEventArgs>
{
public:
    SystemMediaTransportControlsButton button{};
    HRESULT STDMETHODCALLTYPE get_Button(SystemMediaTransportControlsButton *value) override
    {
        return *value = button, S_OK;
    }
};

// Stands for the system's media controls. It stores each property as put and keeps the registered
// handlers, through which press() drives the backend the other way.
class FakeControls : public Fake<ISystemMediaTransportControls>
{
public:
    MediaPlaybackStatus status = MediaPlaybackStatus::Closed;
    bool enabled = false;
    // Holds only the buttons that were touched, so comparing the whole map also reveals a button
    // that was switched without being expected.
    std::map<SystemMediaTransportControlsButton, bool> buttons;
    std::map<INT64, ComPtr<IButtonPressedHandler>> handlers;
    // Tokens count up from 41, so a token left at zero never matches a handler and its removal
    // fails.
    INT64 nextToken = 41;
    ComPtr<FakeUpdater> updater = make<FakeUpdater>();

    // Presses a button as the system does: on a thread of its own.
    void press(SystemMediaTransportControlsButton button)
    {
        auto args = make<FakePress>();
        args->button = button;
        // The handlers are copied with a reference each, so they stay alive for the calls even if
        // one is removed meanwhile.
        std::vector<ComPtr<IButtonPressedHandler>> targets;
        for (const auto &[token, handler] : handlers)
            targets.push_back(handler);
        // The thread may use this object by bare pointer because press() joins it before
        // returning. By then the handlers have run, but what they passed on to the test's event
        // loop may still be waiting there.
        std::thread system([this, args, targets] {
            for (const auto &handler : targets)
                handler->Invoke(this, args.Get());
        });
        system.join();
    }

    HRESULT STDMETHODCALLTYPE get_PlaybackStatus(MediaPlaybackStatus *value) override { return *value = status, S_OK; }
    HRESULT STDMETHODCALLTYPE put_PlaybackStatus(MediaPlaybackStatus value) override { return status = value, S_OK; }
    HRESULT STDMETHODCALLTYPE get_DisplayUpdater(ISystemMediaTransportControlsDisplayUpdater **value) override
    {
        return updater.CopyTo(value);
    }
    HRESULT STDMETHODCALLTYPE get_SoundLevel(std::int32_t *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE get_IsEnabled(boolean *value) override { return *value = enabled, S_OK; }
    HRESULT STDMETHODCALLTYPE put_IsEnabled(boolean value) override { return enabled = value, S_OK; }
// Writes the getter and setter pair for one button, both backed by the map entry of that name.
// Reading an untouched button also creates its entry, as false.
#define TAVURO_FAKE_BUTTON(Name)                                                                                       \
    HRESULT STDMETHODCALLTYPE get_Is##Name##Enabled(boolean *value) override                                           \
    {                                                                                                                  \
        return *value = buttons[SystemMediaTransportControlsButton::Name], S_OK;                                       \
    }                                                                                                                  \
    HRESULT STDMETHODCALLTYPE put_Is##Name##Enabled(boolean value) override                                            \
    {                                                                                                                  \
        return buttons[SystemMediaTransportControlsButton::Name] = value, S_OK;                                        \
    }
    TAVURO_FAKE_BUTTON(Play)
    TAVURO_FAKE_BUTTON(Stop)
    TAVURO_FAKE_BUTTON(Pause)
    TAVURO_FAKE_BUTTON(Record)
    TAVURO_FAKE_BUTTON(FastForward)
    TAVURO_FAKE_BUTTON(Rewind)
    TAVURO_FAKE_BUTTON(Previous)
    TAVURO_FAKE_BUTTON(Next)
    TAVURO_FAKE_BUTTON(ChannelUp)
    TAVURO_FAKE_BUTTON(ChannelDown)
#undef TAVURO_FAKE_BUTTON
    HRESULT STDMETHODCALLTYPE add_ButtonPressed(IButtonPressedHandler *handler, EventRegistrationToken *token) override
    {
        // The token is both the map key and the caller's only means of removal: the first handler
        // gets 41, the next 42.
        token->value = nextToken++;
        handlers[token->value] = handler;
        return S_OK;
    }
    HRESULT STDMETHODCALLTYPE remove_ButtonPressed(EventRegistrationToken token) override
    {
        // erase() returns how many entries it removed, so an unknown token, or one removed twice,
        // gives E_INVALIDARG.
        return handlers.erase(token.value) ? S_OK : E_INVALIDARG;
    }
    HRESULT STDMETHODCALLTYPE add_PropertyChanged(IUnknown *, EventRegistrationToken *) override { return E_NOTIMPL; }
    HRESULT STDMETHODCALLTYPE remove_PropertyChanged(EventRegistrationToken) override { return E_NOTIMPL; }
};

// Feeds the fakes to the backend in place of the system's runtime. controls() returns the same
// object each time, so the test looks at exactly what the backend changed.
class FakeRuntime : public SmtcRuntime
{
public:
    explicit FakeRuntime(ComPtr<FakeControls> controls)
        : m_controls(std::move(controls))
    {
    }
    ComPtr<ISystemMediaTransportControls> controls() override { return m_controls; }
    ComPtr<IRandomAccessStreamReference> picture(const QString &address) override
    {
        // Each request makes a new picture, so two shows never share one.
        auto picture = make<FakePicture>();
        picture->address = address;
        return picture;
    }

private:
    ComPtr<FakeControls> m_controls;
};

bool underWine()
{
    // Wine's ntdll exports this function and Windows' own does not, so its presence tells the two
    // apart.
    return GetProcAddress(GetModuleHandleW(L"ntdll.dll"), "wine_get_version") != nullptr;
}

} // namespace

// Lets the enum be used as a test data column. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(SystemMediaTransportControlsButton)

class SmtcBackendTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Fresh controls for each row. The runtime given to the backend holds a second reference
        // to them, besides the test's own.
        m_controls = make<FakeControls>();
        m_backend = std::make_unique<SmtcBackend>(std::make_unique<FakeRuntime>(m_controls));
    }
    void cleanup() { m_backend.reset(); }

    void startOffersPlayPauseAndStopOnly()
    {
        m_backend->start();
        QVERIFY(m_controls->enabled);
        using B = SystemMediaTransportControlsButton;
        // The channel buttons are left out on purpose: had start() set them, even to false, the
        // maps would differ.
        const std::map<B, bool> expected{{B::Play, true},      {B::Pause, true},   {B::Stop, true},
                                         {B::Next, false},     {B::Previous, false}, {B::FastForward, false},
                                         {B::Rewind, false},   {B::Record, false}};
        QVERIFY(m_controls->buttons == expected);
        // One handler only; a second would report every press twice.
        QCOMPARE(m_controls->handlers.size(), 1u);
    }

    void pressesReachTheEventLoop_data()
    {
        QTest::addColumn<SystemMediaTransportControlsButton>("button");
        QTest::addColumn<MediaControlsBackend::Button>("reported");
        using B = SystemMediaTransportControlsButton;
        using R = MediaControlsBackend::Button;
        QTest::newRow("play") << B::Play << R::play;
        QTest::newRow("pause") << B::Pause << R::pause;
        QTest::newRow("stop") << B::Stop << R::stop;
        QTest::newRow("next") << B::Next << R::next;
        QTest::newRow("previous") << B::Previous << R::previous;
        QTest::newRow("a button the service does not know") << B::ChannelUp << R::other;
    }

    void pressesReachTheEventLoop()
    {
        QFETCH(SystemMediaTransportControlsButton, button);
        QFETCH(MediaControlsBackend::Button, reported);
        m_backend->start();
        // A direct connection runs the lambda on whichever thread emits the signal, so this
        // records the emitting thread. An automatic connection could move the call to the test's
        // thread and hide a signal emitted from the system's.
        QThread *emittedOn = nullptr;
        connect(m_backend.get(), &MediaControlsBackend::buttonPressed, this,
                [&emittedOn] { emittedOn = QThread::currentThread(); }, Qt::DirectConnection);
        QSignalSpy pressed(m_backend.get(), &MediaControlsBackend::buttonPressed);
        m_controls->press(button);
        // The press has been delivered to the handler, but the signal needs the event loop, which
        // QTRY_COMPARE keeps running until the count is right or time runs out.
        QTRY_COMPARE(pressed.count(), 1);
        QCOMPARE(pressed.first().first().value<MediaControlsBackend::Button>(), reported);
        // The object's own thread, where the test runs, not the one press() started.
        QCOMPARE(emittedOn, thread());
    }

    void showFillsTheMusicDisplay_data()
    {
        QTest::addColumn<QString>("thumbnail");
        QTest::newRow("with a picture") << "https://img.example/cover.png";
        QTest::newRow("without a picture") << "";
    }

    void showFillsTheMusicDisplay()
    {
        QFETCH(QString, thumbnail);
        m_backend->start();
        // A picture shown before must not stay when the next has none.
        m_backend->show({"Earlier", "", "", "https://img.example/earlier.png"});
        m_backend->show({"Song – ünïcode", "Artist", "Station name", thumbnail});
        const FakeUpdater &updater = *m_controls->updater.Get();
        QCOMPARE(updater.type, MediaPlaybackType::Music);
        QCOMPARE(updater.music->title, QStringLiteral("Song – ünïcode"));
        QCOMPARE(updater.music->artist, QStringLiteral("Artist"));
        QCOMPARE(updater.music->albumTitle, QStringLiteral("Station name"));
        // One update for each show(): the values are published together, not field by field.
        QCOMPARE(updater.updates, 2);
        if (thumbnail.isEmpty()) {
            QVERIFY(!updater.thumbnail);
        } else {
            QVERIFY(updater.thumbnail);
            // The cast holds because FakeRuntime::picture() is the only source of pictures here
            // and makes nothing but FakePicture.
            QCOMPARE(static_cast<FakePicture *>(updater.thumbnail.Get())->address, thumbnail);
        }
    }

    void playbackStatusFollowsThePlayer()
    {
        m_backend->start();
        m_backend->setPlaying(true);
        QCOMPARE(m_controls->status, MediaPlaybackStatus::Playing);
        // Not playing is shown as Paused, not as Stopped or Closed.
        m_backend->setPlaying(false);
        QCOMPARE(m_controls->status, MediaPlaybackStatus::Paused);
    }

    void failedCallIsReportedWithItsResult()
    {
        m_backend->start();
        // E_FAIL is 0x80004005, the number the message must carry along with the name of the
        // failed call.
        m_controls->updater->updateResult = E_FAIL;
        try {
            m_backend->show({"Song", "Artist", "Station", ""});
            QFAIL("show() did not report the failed update");
        } catch (const std::runtime_error &error) {
            QCOMPARE(QString::fromUtf8(error.what()), QStringLiteral("Update failed (HRESULT 0x80004005)"));
        }
    }

    void stopLetsGoOfEverything()
    {
        // The counts before start() are the baseline, not zero, since the runtime already holds
        // the controls. Whatever start() and show() take must be given back by stop() to reach
        // these numbers again.
        const ULONG controlsHeld = m_controls->heldElsewhere();
        const ULONG updaterHeld = m_controls->updater->heldElsewhere();
        const ULONG musicHeld = m_controls->updater->music->heldElsewhere();
        m_backend->start();
        m_backend->show({"Song", "Artist", "Station", "https://img.example/cover.png"});
        // Kept by the test so that the handler outlives its removal, as it would while the system
        // is still calling it.
        ComPtr<IButtonPressedHandler> handler = m_controls->handlers.begin()->second;
        m_backend->stop();
        QVERIFY(!m_controls->enabled);
        QVERIFY(m_controls->handlers.empty());
        QCOMPARE(m_controls->heldElsewhere(), controlsHeld);
        QCOMPARE(m_controls->updater->heldElsewhere(), updaterHeld);
        QCOMPARE(m_controls->updater->music->heldElsewhere(), musicHeld);

        // A press the system had already under way when we let go is dropped.
        QSignalSpy pressed(m_backend.get(), &MediaControlsBackend::buttonPressed);
        auto args = make<FakePress>();
        args->button = SystemMediaTransportControlsButton::Play;
        QCOMPARE(handler->Invoke(m_controls.Get(), args.Get()), S_OK);
        // Gives a wrongly queued signal the chance to arrive; without this the count would be zero
        // either way.
        QCoreApplication::processEvents();
        QCOMPARE(pressed.count(), 0);
        // Further calls are no-ops until the next start.
        m_backend->setPlaying(true);
        // Had the call still reached the controls, the status would now be Playing.
        QCOMPARE(m_controls->status, MediaPlaybackStatus::Closed);
    }

    void theSystemsOwnControls()
    {
        // Uses the real runtime, so what is checked depends on the system the test runs on.
        SmtcBackend backend(systemSmtcRuntime());
        if (underWine()) {
            // Wine registers no such class: the failure is reported, not a crash.
            try {
                backend.start();
                QFAIL("start() succeeded where the system has no media controls");
            } catch (const std::runtime_error &error) {
                // Only the start is compared, so the test does not depend on which result code is
                // returned.
                QVERIFY2(QString::fromUtf8(error.what()).startsWith("RoGetActivationFactory failed (HRESULT 0x"),
                         error.what());
            }
        } else {
            // There is nothing to read back from the real controls: the test passes when none of
            // these calls throws.
            backend.start();
            backend.setPlaying(true);
            backend.show({"Song", "Artist", "Station", ""});
            backend.stop();
        }
    }

private:
    ComPtr<FakeControls> m_controls;
    std::unique_ptr<SmtcBackend> m_backend;
};

QTEST_GUILESS_MAIN(SmtcBackendTest)
#include "tst_smtcbackend.moc"
