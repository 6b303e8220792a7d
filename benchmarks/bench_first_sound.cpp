// Time from "play" to the first audible sound at a PulseAudio sink: the app's
// player beside an mpv that is already running (idle, given the stream with
// `loadfile` over its IPC socket) with the app's own player options, on the
// same live stream, in alternating runs. Both are warm: each keeps its player
// open from run to run, and each is stopped between runs. Run through first_sound.sh, which provides the
// private sink and the catalogue server.
//
// With --switch-from OTHER_URL the app's side is a station change: OTHER_URL
// plays (heard) when the app is asked for STREAM_URL, and the time runs to
// STREAM_URL's first sound after the silence of the change, as a click on
// another station's row while one plays. mpv's side stays a start from idle,
// the anchor of that goal. The app's player keeps its warm second player as
// in the app; BENCH_NO_SPARE=1 in the environment measures it without (the
// stream replaced in the one player).
//
// Not measured: starting either player (both are up before the first run).
#include "playback/audioservice.h"
#include "playback/mpvstreamplayer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

namespace {

constexpr int SampleRate = 44100;
constexpr int BlockSamples = SampleRate / 100; // 10 ms
constexpr double Audible = 0.01; // RMS of a block, full scale 1.0

// Listens to the sink's monitor and reports when sound first arrives.
class SinkListener
{
public:
    SinkListener()
    {
        m_recorder.setProgram(QStringLiteral("parec"));
        m_recorder.setArguments({QStringLiteral("-d"), QStringLiteral("tav_sink.monitor"), QStringLiteral("--raw"),
            QStringLiteral("--format=s16le"), QStringLiteral("--rate=%1").arg(SampleRate),
            QStringLiteral("--channels=1"), QStringLiteral("--latency-msec=5")});
        QObject::connect(&m_recorder, &QProcess::readyReadStandardOutput, [this] { read(); });
        m_recorder.start();
        m_recorder.waitForStarted();
    }
    ~SinkListener()
    {
        m_recorder.kill();
        m_recorder.waitForFinished();
    }

    // Milliseconds from `start` (called at once) to the first audible block;
    // with `afterGap`, to the first audible block after a silent one (what
    // played before `start` falls silent first).
    double timeToSound(const std::function<void()> &start, int timeoutMs = 10000, bool afterGap = false)
    {
        if (!afterGap)
            waitForSilence();
        m_needGap = afterGap;
        m_heard = -1;
        m_clock.start();
        m_listening = true;
        start();
        QEventLoop loop;
        QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
        m_done = [&loop] { loop.quit(); };
        loop.exec();
        m_listening = false;
        return m_heard;
    }

private:
    void waitForSilence()
    {
        QElapsedTimer quiet;
        quiet.start();
        m_lastLoud.start();
        m_trackSilence = true;
        while (m_lastLoud.elapsed() < 300)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        m_trackSilence = false;
    }

    void read()
    {
        m_buffer += m_recorder.readAllStandardOutput();
        const qsizetype blockBytes = BlockSamples * 2;
        while (m_buffer.size() >= blockBytes) {
            const auto *samples = reinterpret_cast<const qint16 *>(m_buffer.constData());
            double sum = 0;
            for (int i = 0; i < BlockSamples; ++i)
                sum += double(samples[i]) * samples[i];
            const double rms = std::sqrt(sum / BlockSamples) / 32768.0;
            m_buffer.remove(0, blockBytes);
            if (rms <= Audible && m_listening)
                m_needGap = false;
            if (rms > Audible) {
                if (m_trackSilence)
                    m_lastLoud.restart();
                if (m_listening && m_heard < 0 && !m_needGap) {
                    m_heard = double(m_clock.nsecsElapsed()) / 1e6;
                    if (m_done)
                        m_done();
                }
            }
        }
    }

    QProcess m_recorder;
    QByteArray m_buffer;
    QElapsedTimer m_clock;
    QElapsedTimer m_lastLoud;
    bool m_listening = false;
    bool m_trackSilence = false;
    bool m_needGap = false;
    double m_heard = -1;
    std::function<void()> m_done;
};

double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    const qsizetype n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

QString list(const QList<double> &values)
{
    QStringList parts;
    for (double v : values)
        parts.append(QString::number(v, 'f', 0));
    return parts.join(QStringLiteral(" "));
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const bool switching = argc == 5 && QByteArray(argv[3]) == "--switch-from";
    if (argc != 3 && argc != 5) {
        std::fprintf(stderr,
            "usage: bench_first_sound STREAM_URL RUNS [START STOP | --switch-from OTHER_URL]\n"
            "  With START and STOP, the app side is a running app driven by the mouse:\n"
            "  each is a line of xdotool commands (\"mousemove X Y click 1\"), given to one\n"
            "  xdotool that runs all along, so that the click costs no process start.\n"
            "  START plays, STOP stops it again (as mpv is stopped between its runs).\n");
        return 2;
    }
    const bool driven = argc == 5 && !switching;
    const QString url = QString::fromLocal8Bit(argv[1]);
    const int runs = QString::fromLocal8Bit(argv[2]).toInt();
    SinkListener sink;
    QList<double> appTimes;
    QList<double> mpvTimes;

    // One xdotool reading commands line by line, started before the first run.
    QProcess mouse;
    if (driven) {
        mouse.start(QStringLiteral("xdotool"), {QStringLiteral("-")});
        mouse.waitForStarted();
    }
    auto measureDriven = [&] {
        appTimes.append(sink.timeToSound([&] {
            mouse.write(QByteArray(argv[3]) + '\n');
            mouse.waitForBytesWritten();
        }));
        mouse.write(QByteArray(argv[4]) + '\n');
        mouse.waitForBytesWritten();
    };
    // The app's player, made once and kept, as in the running app.
    std::unique_ptr<AudioService> audio;
    if (!driven) {
        MpvOptions options;
        options.audioOutput = QStringLiteral("pulse");
        options.warmSpare = qEnvironmentVariableIsEmpty("BENCH_NO_SPARE");
        audio = std::make_unique<AudioService>(std::make_unique<MpvStreamPlayer>(options));
    }
    auto measureApp = [&] {
        if (driven)
            return measureDriven();
        RadioStation station;
        station.stationId = 1;
        station.url = url;
        if (switching) {
            RadioStation before;
            before.stationId = 2;
            before.url = QString::fromLocal8Bit(argv[4]);
            sink.timeToSound([&] { audio->play(before); });
            appTimes.append(sink.timeToSound([&] { audio->play(station); }, 10000, true));
        } else {
            appTimes.append(sink.timeToSound([&] { audio->play(station); }));
        }
        QEventLoop stopped;
        audio->stop().then([&stopped] { stopped.quit(); });
        stopped.exec();
    };
    // mpv, already running and idle, with the options the app gives libmpv;
    // but for the app's one-second sound queue, which this mpv would fill
    // whole before its first sound, where the app's own libmpv starts at
    // mpv's default level.
    QTemporaryDir ipcDir;
    const QString ipcPath = ipcDir.filePath(QStringLiteral("mpv.sock"));
    QProcess mpv;
    mpv.start(QStringLiteral("mpv"),
        {QStringLiteral("--no-config"), QStringLiteral("--idle=yes"), QStringLiteral("--no-video"),
            QStringLiteral("--ao=pulse"), QStringLiteral("--really-quiet"), QStringLiteral("--load-scripts=no"),
            QStringLiteral("--osc=no"), QStringLiteral("--load-stats-overlay=no"),
            QStringLiteral("--load-osd-console=no"), QStringLiteral("--load-auto-profiles=no"),
            QStringLiteral("--ytdl=no"), QStringLiteral("--audio-display=no"), QStringLiteral("--cache=yes"),
            QStringLiteral("--demuxer-max-bytes=8MiB"), QStringLiteral("--demuxer-max-back-bytes=1MiB"),
            QStringLiteral("--demuxer-donate-buffer=no"), QStringLiteral("--title=Tavuro Radio"),
            QStringLiteral("--demuxer-readahead-secs=2"), QStringLiteral("--cache-pause-initial=no"),
            QStringLiteral("--pulse-buffer=300"), QStringLiteral("--input-ipc-server=") + ipcPath});
    QLocalSocket ipc;
    for (int i = 0; i < 100 && ipc.state() != QLocalSocket::ConnectedState; ++i) {
        ipc.connectToServer(ipcPath);
        if (!ipc.waitForConnected(100))
            QThread::msleep(50);
    }
    if (ipc.state() != QLocalSocket::ConnectedState) {
        std::fprintf(stderr, "mpv's IPC socket did not open\n");
        return 1;
    }
    auto send = [&ipc](const QByteArray &json) {
        ipc.write(json + '\n');
        ipc.flush();
        ipc.readAll();
    };
    auto measureMpv = [&] {
        const QByteArray load = R"({"command":["loadfile",")" + url.toUtf8() + R"(","replace"]})";
        mpvTimes.append(sink.timeToSound([&] { send(load); }));
        send(R"({"command":["stop"]})");
    };

    for (int run = 0; run < runs; ++run) {
        // Alternate which goes first, so neither always meets a warm system.
        if (run % 2 == 0) {
            measureMpv();
            measureApp();
        } else {
            measureApp();
            measureMpv();
        }
    }
    const double appMedian = median(appTimes);
    const double mpvMedian = median(mpvTimes);
    std::printf(switching
            ? "station change (app) and start from idle (mpv) to first sound, ms (%d runs each, alternating)\n"
            : "play to first sound, ms (%d runs each, alternating)\n",
        runs);
    std::printf("  app:      %s\n", qPrintable(list(appTimes)));
    std::printf("  warm mpv: %s\n", qPrintable(list(mpvTimes)));
    std::printf("  medians: app %.0f ms, warm mpv with the app's options (the anchor) %.0f ms, ratio %.2f (goal: at "
                "most 1.2)\n",
        appMedian, mpvMedian, appMedian / mpvMedian);
    ipc.disconnectFromServer();
    mouse.closeWriteChannel();
    mouse.waitForFinished();
    mpv.kill();
    mpv.waitForFinished();
    return 0;
}
