// The least a player process of its own could hold, linked as such a process
// would be: the app's own player (its libmpv options and its warm spare)
// playing one stream, and a tray icon registered over D-Bus as a
// StatusNotifierItem, on Qt Core and Qt D-Bus alone. No Qt Gui, Widgets,
// Qml or Quick is loaded. tray_floor holds the same player with Qt's own tray
// icon and the app's whole library linked in; tray_memory.sh measures both
// beside the app. Not here: the media controls (MPRIS), the song notices and
// the stores, which such a process would also own.
// Usage: player_floor URL
#include "playback/audioservice.h"
#include "playback/mpvstreamplayer.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusMessage>

#include <unistd.h>

namespace {

// The properties a tray host reads to show an icon by its theme name.
class TrayItem : public QDBusAbstractAdaptor
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ category)
    Q_PROPERTY(QString Id READ id)
    Q_PROPERTY(QString Title READ title)
    Q_PROPERTY(QString Status READ status)
    Q_PROPERTY(QString IconName READ iconName)

public:
    explicit TrayItem(QObject *parent)
        : QDBusAbstractAdaptor(parent)
    {
    }
    QString category() const { return QStringLiteral("ApplicationStatus"); }
    QString id() const { return QStringLiteral("tavuro-radio"); }
    QString title() const { return QStringLiteral("Tavuro Radio"); }
    QString status() const { return QStringLiteral("Active"); }
    QString iconName() const { return QStringLiteral("audio-x-generic"); }

public Q_SLOTS:
    void Activate(int, int) { }
    void SecondaryActivate(int, int) { }

Q_SIGNALS:
    void NewStatus(const QString &status);
};

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc < 2)
        return 2;

    QDBusConnection bus = QDBusConnection::sessionBus();
    QObject item;
    new TrayItem(&item);
    const QString service = QStringLiteral("org.kde.StatusNotifierItem-%1-1").arg(getpid());
    if (!bus.registerService(service) || !bus.registerObject(QStringLiteral("/StatusNotifierItem"), &item))
        return 1;
    QDBusMessage registration = QDBusMessage::createMethodCall(QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("/StatusNotifierWatcher"), QStringLiteral("org.kde.StatusNotifierWatcher"),
        QStringLiteral("RegisterStatusNotifierItem"));
    registration << service;
    if (bus.call(registration).type() == QDBusMessage::ErrorMessage)
        return 1;

    MpvOptions options;
    options.audioOutput = QStringLiteral("pulse");
    AudioService audio(std::make_unique<MpvStreamPlayer>(options));
    RadioStation station;
    station.stationId = 1;
    station.url = QString::fromLocal8Bit(argv[1]);
    audio.play(station);
    return QCoreApplication::exec();
}

#include "player_floor.moc"
