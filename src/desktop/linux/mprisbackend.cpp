/*
 * Puts the radio on the session bus as an MPRIS player. Two adaptors hold the D-Bus side: they
 * read the state kept in MprisBackend and turn calls from the desktop into its signals, without
 * changing that state themselves. In the other direction show, setPlaying and setVolume store the
 * new state and announce it through notify. start claims the object path and the bus name, stop
 * gives both up, and m_serviceName is empty outside that time, which keeps notify silent.
 */
#include "mprisbackend.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QStringList>
#include <QUrl>

#include <stdexcept>

namespace {

// org.mpris.MediaPlayer2: the program itself.
class RootAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2")
    Q_PROPERTY(bool CanQuit READ yes)
    Q_PROPERTY(bool CanRaise READ yes)
    Q_PROPERTY(bool HasTrackList READ no)
    Q_PROPERTY(QString Identity READ identity)
    Q_PROPERTY(QString DesktopEntry READ desktopEntry)
    Q_PROPERTY(QStringList SupportedUriSchemes READ none)
    Q_PROPERTY(QStringList SupportedMimeTypes READ none)

public:
    // Being a child of the backend is what attaches the adaptor to it for export, and also what
    // deletes it.
    explicit RootAdaptor(MprisBackend *backend)
        : QDBusAbstractAdaptor(backend)
        , m_backend(backend)
    {
    }
    [[nodiscard]] bool yes() const { return true; }
    [[nodiscard]] bool no() const { return false; }
    [[nodiscard]] QString identity() const { return QStringLiteral("Tavuro Radio"); }
    // MPRIS wants the desktop file's name here without the ".desktop" ending.
    [[nodiscard]] QString desktopEntry() const { return QStringLiteral("app.tavuro.Radio"); }
    [[nodiscard]] QStringList none() const { return {}; }

public Q_SLOTS:
    // Raise and Quit only pass the wish on; whoever is connected to the signals carries it out.
    void Raise() { Q_EMIT m_backend->raiseRequested(); }
    void Quit() { Q_EMIT m_backend->quitRequested(); }

private:
    MprisBackend *m_backend;
};

// org.mpris.MediaPlayer2.Player: a live radio, so no seeking or track list.
class PlayerAdaptor : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mpris.MediaPlayer2.Player")
    Q_PROPERTY(QString PlaybackStatus READ playbackStatus)
    Q_PROPERTY(double Rate READ one WRITE setRate)
    Q_PROPERTY(double MinimumRate READ one)
    Q_PROPERTY(double MaximumRate READ one)
    Q_PROPERTY(QVariantMap Metadata READ metadata)
    Q_PROPERTY(double Volume READ volume WRITE setVolume)
    Q_PROPERTY(qlonglong Position READ position)
    Q_PROPERTY(bool CanGoNext READ no)
    Q_PROPERTY(bool CanGoPrevious READ no)
    Q_PROPERTY(bool CanPlay READ yes)
    Q_PROPERTY(bool CanPause READ yes)
    Q_PROPERTY(bool CanSeek READ no)
    Q_PROPERTY(bool CanControl READ yes)

public:
    explicit PlayerAdaptor(MprisBackend *backend)
        : QDBusAbstractAdaptor(backend)
        , m_backend(backend)
    {
    }
    [[nodiscard]] QString playbackStatus() const { return m_backend->playbackStatus(); }
    [[nodiscard]] double one() const { return 1.0; }
    // Accepted and ignored: the rate is fixed at 1.0, which is also the minimum and the maximum,
    // so clients see no range to choose from.
    void setRate(double) {}
    [[nodiscard]] QVariantMap metadata() const { return m_backend->metadata(); }
    [[nodiscard]] double volume() const { return m_backend->volume(); }
    // A client may send any number: 1.4 becomes 1.0 and -0.2 becomes 0.0. This is only a request;
    // the Volume property changes when the backend's setVolume is called.
    void setVolume(double volume) { Q_EMIT m_backend->volumeRequested(std::clamp(volume, 0.0, 1.0)); }
    [[nodiscard]] qlonglong position() const { return 0; }
    [[nodiscard]] bool yes() const { return true; }
    [[nodiscard]] bool no() const { return false; }

public Q_SLOTS:
    void Play() { Q_EMIT m_backend->buttonPressed(MediaControlsBackend::Button::play); }
    void Pause() { Q_EMIT m_backend->buttonPressed(MediaControlsBackend::Button::pause); }
    void PlayPause() { Q_EMIT m_backend->buttonPressed(MediaControlsBackend::Button::playPause); }
    void Stop() { Q_EMIT m_backend->buttonPressed(MediaControlsBackend::Button::stop); }
    // The interface requires these methods, so they exist and do nothing; CanGoNext, CanGoPrevious
    // and CanSeek are false to tell clients so.
    void Next() {}
    void Previous() {}
    void Seek(qlonglong) {}
    void SetPosition(const QDBusObjectPath &, qlonglong) {}
    void OpenUri(const QString &) {}

Q_SIGNALS:
    // Declared because the interface has it; with no seeking it is never emitted.
    void Seeked(qlonglong position);

private:
    MprisBackend *m_backend;
};

} // namespace

MprisBackend::MprisBackend(QObject *parent)
    : MediaControlsBackend(parent)
{
    // Not leaked: the backend owns both as its children. They must exist before start registers
    // the object, as ExportAdaptors publishes what is attached to it.
    new RootAdaptor(this);
    new PlayerAdaptor(this);
}

MprisBackend::~MprisBackend()
{
    stop();
}

void MprisBackend::start()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected())
        throw std::runtime_error("no session bus");
    // The object goes up before the name, so a client that sees the name appear finds the player
    // behind it. Only the adaptors are exported, not the backend's own signals and slots.
    if (!bus.registerObject(ObjectPath, this, QDBusConnection::ExportAdaptors))
        throw std::runtime_error(bus.lastError().message().toStdString());
    // A second copy of the program (for another user's display, say) takes
    // the name with its process id, as MPRIS provides for.
    m_serviceName = ServiceBase;
    if (!bus.registerService(m_serviceName)) {
        // For process 4321 the name ends in ".instance4321", which keeps it apart from the copy
        // that holds the plain name.
        m_serviceName = ServiceBase + QStringLiteral(".instance") + QString::number(QCoreApplication::applicationPid());
        if (!bus.registerService(m_serviceName)) {
            // Without a name the object is withdrawn again, so a failed start leaves no player on
            // the connection.
            bus.unregisterObject(ObjectPath);
            throw std::runtime_error(bus.lastError().message().toStdString());
        }
    }
}

void MprisBackend::show(const Display &display)
{
    // Built anew for each display, so a picture address from the previous song cannot linger when
    // the new one has none.
    QVariantMap metadata;
    // The counter gives each call a new track id (".../track/1", then ".../track/2"), by which
    // clients tell one song from the next even if the texts are equal.
    metadata.insert(QStringLiteral("mpris:trackid"),
                    QVariant::fromValue(QDBusObjectPath(QStringLiteral("/app/tavuro/Radio/track/%1").arg(++m_track))));
    metadata.insert(QStringLiteral("xesam:title"), display.title);
    // MPRIS defines the artist as a list of strings, so the single name is wrapped in one.
    metadata.insert(QStringLiteral("xesam:artist"), QStringList{display.artist});
    metadata.insert(QStringLiteral("xesam:album"), display.album);
    // Only an address the desktop can fetch; inline pictures never come here.
    const QUrl art(display.thumbnail);
    if (art.isValid() && (art.scheme() == QLatin1String("http") || art.scheme() == QLatin1String("https")))
        metadata.insert(QStringLiteral("mpris:artUrl"), display.thumbnail);
    m_metadata = metadata;
    m_hasTrack = true;
    if (!m_playing)
        m_status = QStringLiteral("Paused");
    // Both go out in one signal, since the first display can also move the status from Stopped to
    // Paused.
    notify({{QStringLiteral("Metadata"), m_metadata}, {QStringLiteral("PlaybackStatus"), playbackStatus()}});
}

void MprisBackend::setPlaying(bool playing)
{
    m_playing = playing;
    // The status for when nothing plays: Stopped before the first display, Paused after it. It is
    // set even when `playing` is true; m_playing carries that part.
    m_status = m_hasTrack ? QStringLiteral("Paused") : QStringLiteral("Stopped");
    notify({{QStringLiteral("PlaybackStatus"), playbackStatus()}});
}

void MprisBackend::setVolume(double volume)
{
    // An unchanged volume is not announced again, which also stops a client and the app from
    // echoing the same value back and forth.
    if (qFuzzyCompare(m_volume, volume))
        return;
    m_volume = volume;
    notify({{QStringLiteral("Volume"), m_volume}});
}

void MprisBackend::stop()
{
    // Nothing is registered before start or after an earlier stop, so the destructor can call this
    // in either case.
    if (m_serviceName.isEmpty())
        return;
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.unregisterService(m_serviceName);
    bus.unregisterObject(ObjectPath);
    m_serviceName.clear();
}

// QtDBus does not announce changes of adaptor properties by itself, so the standard signal is
// built by hand. The names in `changed` must match the properties of PlayerAdaptor.
void MprisBackend::notify(const QVariantMap &changed)
{
    // Before start the callers have still stored their values, so a client that reads the
    // properties later gets the current ones.
    if (m_serviceName.isEmpty())
        return;
    QDBusMessage signal = QDBusMessage::createSignal(ObjectPath, QStringLiteral("org.freedesktop.DBus.Properties"),
                                                     QStringLiteral("PropertiesChanged"));
    // The last list would name properties whose value clients must fetch themselves; it is empty
    // because the new values are sent along.
    signal << QStringLiteral("org.mpris.MediaPlayer2.Player") << changed << QStringList();
    QDBusConnection::sessionBus().send(signal);
}

std::unique_ptr<MediaControlsBackend> systemMediaControls()
{
    return std::make_unique<MprisBackend>();
}

std::chrono::milliseconds systemMediaControlsDelay()
{
    return {}; // the bus needs no window: nothing holds up the start
}

#include "mprisbackend.moc"
