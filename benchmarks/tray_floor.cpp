// The least a player kept in the tray could hold in this design: a process
// with a tray icon and the app's own player (its libmpv options and its warm
// spare) playing one stream, and no window, scene or QML engine at all. Run
// by tray_memory.sh beside the app; it is what a player process of its own,
// with the window in another, would start from.
// Usage: tray_floor URL
#include "playback/audioservice.h"
#include "playback/mpvstreamplayer.h"

#include <QApplication>
#include <QIcon>
#include <QPixmap>
#include <QSystemTrayIcon>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    if (argc < 2)
        return 2;
    QPixmap picture(64, 64);
    picture.fill(Qt::darkCyan);
    QSystemTrayIcon tray{QIcon(picture)};
    tray.setToolTip(QStringLiteral("Tavuro Radio"));
    tray.show();

    MpvOptions options;
    options.audioOutput = QStringLiteral("pulse");
    AudioService audio(std::make_unique<MpvStreamPlayer>(options));
    RadioStation station;
    station.stationId = 1;
    station.url = QString::fromLocal8Bit(argv[1]);
    audio.play(station);
    return QApplication::exec();
}
