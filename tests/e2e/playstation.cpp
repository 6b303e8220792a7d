// Plays one stream address through AudioService for a while, as the app
// would, on the audio output named on the command line; "even" after it
// turns on the loudness levelling, "record=DIR" records the stream into DIR
// beside playing it, as the app's recorder does.
#include "playback/audioservice.h"
#include "playback/mpvstreamplayer.h"
#include "recording/streamrecorder.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QTimer>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    bool even = false;
    QString recordInto;
    for (int i = 4; i < argc; ++i) {
        const QByteArray arg(argv[i]);
        if (arg == "even")
            even = true;
        else if (arg.startsWith("record="))
            recordInto = QString::fromLocal8Bit(arg.mid(7));
        else
            argc = 0;
    }
    if (argc < 4) {
        std::fprintf(stderr, "usage: playstation URL SECONDS AUDIO_OUTPUT [even] [record=DIR]\n");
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
    QNetworkAccessManager network;
    std::unique_ptr<StreamRecorder> recorder;
    if (!recordInto.isEmpty()) {
        recorder = std::make_unique<StreamRecorder>(&network, QUrl(station.url), recordInto, QStringLiteral("Station"));
        recorder->start();
    }
    QTimer::singleShot(QString::fromLocal8Bit(argv[2]).toInt() * 1000, &app, [] { QCoreApplication::quit(); });
    QCoreApplication::exec();
    return exitCode;
}
