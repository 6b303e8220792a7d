// Plays one stream address through AudioService for a while, as the app
// would, on the audio output named on the command line; "even" after it
// turns on the loudness levelling.
#include "playback/audioservice.h"
#include "playback/mpvstreamplayer.h"

#include <QCoreApplication>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool even = argc == 5 && QByteArray(argv[4]) == "even";
    if (argc != 4 && !even) {
        std::fprintf(stderr, "usage: playstation URL SECONDS AUDIO_OUTPUT [even]\n");
        return 2;
    }
    MpvOptions options;
    options.audioOutput = QString::fromLocal8Bit(argv[3]);
    AudioService audio(std::make_unique<MpvStreamPlayer>(options));
    audio.setEvenLoudness(even);
    RadioStation station;
    station.stationId = 1;
    station.url = QString::fromLocal8Bit(argv[1]);
    int exitCode = 1;
    QObject::connect(&audio, &AudioService::stateChanged, &app, [&exitCode](PlaybackState state) {
        if (state == PlaybackState::playing)
            exitCode = 0;
    });
    audio.play(station);
    QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt() * 1000, &app, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    return exitCode;
}
