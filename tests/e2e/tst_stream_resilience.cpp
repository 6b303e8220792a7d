// The player as a listener hears it: real streams from the development
// catalogue server through a cutting proxy, played into a private PulseAudio
// null sink whose monitor is measured as it plays. Run by
// stream_resilience.sh, which starts the sink and the server.
#include "cuttingproxy.h"
#include "playback/audioservice.h"
#include "playback/mpvstreamplayer.h"
#include "scriptedserver.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QtTest>

#include <cmath>

using namespace std::chrono_literals;

namespace {

// Listens to the sink's monitor and says, window by window, whether there
// is sound. Its clock is the test's, so cuts and returns can be timed.
class SinkMeter : public QObject
{
public:
    // Must agree with the --rate given to parec, since read() works out the window size from it.
    static constexpr int Rate = 8000;
    static constexpr int WindowMs = 50;
    // Compared with the RMS level as a fraction of full scale; 0.02 is about 655 of 32768.
    static constexpr double Threshold = 0.02;

    SinkMeter()
    {
        // Started before parec, so every time that read() notes is valid on this clock.
        m_clock.start();
        m_parec.setProgram(QStringLiteral("parec"));
        // Raw signed 16-bit mono is what read() expects when it casts the bytes to samples.
        m_parec.setArguments({"-d", "tav_sink.monitor", "--format=s16le", "--rate=8000", "--channels=1", "--raw",
                              "--latency-msec=20"});
        connect(&m_parec, &QProcess::readyReadStandardOutput, this, &SinkMeter::read);
        m_parec.start();
    }
    ~SinkMeter() override
    {
        // The process is reaped here, as a QProcess must not be destroyed while its program still
        // runs.
        m_parec.kill();
        m_parec.waitForFinished();
    }

    [[nodiscard]] qint64 now() const { return m_clock.elapsed(); }
    [[nodiscard]] bool loud() const { return m_loudRun >= 3; } // 150 ms of sound
    [[nodiscard]] qint64 lastLoud() const { return m_lastLoud; }
    // The longest silence heard since the last call to watchGaps(), counting
    // one still going on.
    void watchGaps() { m_longestGap = 0; }
    [[nodiscard]] qint64 longestGap() const { return std::max(m_longestGap, now() - m_lastLoud); }

    // Waits until sound is heard; the time it was first heard, or -1.
    qint64 waitForSound(std::chrono::milliseconds timeout)
    {
        const qint64 until = now() + timeout.count();
        while (now() < until) {
            // The time returned is the start of the current run of sound, which may lie before
            // this call if something was already playing. Callers that look for a return therefore
            // wait for silence first and compare the result with the time of the cut.
            if (loud())
                return m_loudSince;
            // qWait() keeps the event loop running; a plain sleep would stop read() from getting
            // any data.
            QTest::qWait(WindowMs);
        }
        return -1;
    }
    // Waits until the sink has been quiet for a while; false if it never was.
    bool waitForSilence(std::chrono::milliseconds timeout, qint64 quietMs = 500)
    {
        const qint64 until = now() + timeout.count();
        while (now() < until) {
            // Even one loud window moves m_lastLoud, so the quiet time starts again after a short
            // blip that loud() ignores.
            if (!loud() && now() - m_lastLoud >= quietMs)
                return true;
            QTest::qWait(WindowMs);
        }
        return false;
    }

private:
    void read()
    {
        m_pending += m_parec.readAllStandardOutput();
        const qsizetype windowBytes = Rate * WindowMs / 1000 * 2;
        while (m_pending.size() >= windowBytes) {
            const auto *samples = reinterpret_cast<const qint16 *>(m_pending.constData());
            double sum = 0;
            for (qsizetype i = 0; i < windowBytes / 2; ++i)
                sum += double(samples[i]) * samples[i];
            m_pending.remove(0, windowBytes);
            const double rms = std::sqrt(sum / (windowBytes / 2)) / 32768.0;
            if (rms > Threshold) {
                if (m_loudRun++ == 0)
                    m_loudSince = now();
                if (m_lastLoud >= 0)
                    m_longestGap = std::max(m_longestGap, now() - m_lastLoud);
                m_lastLoud = now();
            } else {
                m_loudRun = 0;
            }
        }
    }

    QProcess m_parec;
    QElapsedTimer m_clock;
    QByteArray m_pending;
    int m_loudRun = 0;
    qint64 m_loudSince = -1;
    qint64 m_lastLoud = -1;
    qint64 m_longestGap = 0;
};

// More sound than the player can hold when a stream is cut: its queue of
// decoded sound and the output's buffer, and what the server had sent ahead
// of them, which grows by a reconnection's first burst where the player was
// back before it fell silent. Sound heard this long after a cut comes from
// the stream opened again.
constexpr int HeldSoundMs = 4000;

RadioStation stationAt(const QString &url)
{
    RadioStation station;
    station.stationId = 1;
    station.url = url;
    return station;
}

} // namespace

class StreamResilienceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void heardAtTheSink_data();
    void heardAtTheSink();
    void singleCutBesideBareMpv();
    void fourDropsInAMinuteKeepPlaying();
    void soundReturnsWithinOnePauseOfAnOutage();
    void pauseDuringOutageStaysPaused();
    void cleanupTestCase();

private:
    void playThroughProxy();
    void cutAndHearItBack(const char *what);

    QString m_base;
    std::unique_ptr<SinkMeter> m_meter;
    std::unique_ptr<AudioService> m_audio;
    std::unique_ptr<CuttingProxy> m_proxy;
};

void StreamResilienceTest::initTestCase()
{
    m_base = qEnvironmentVariable("TAV_CATALOGUE");
    QVERIFY2(!m_base.isEmpty(), "TAV_CATALOGUE names the catalogue server");
    m_meter = std::make_unique<SinkMeter>();
    MpvOptions options; // the app's own, on the private sink
    options.audioOutput = QStringLiteral("pulse");
    m_audio = std::make_unique<AudioService>(std::make_unique<MpvStreamPlayer>(options));
    // The proxy forwards to the port of the catalogue server, so a test can cut the connection
    // while the server itself keeps running.
    m_proxy = std::make_unique<CuttingProxy>(QUrl(m_base).port());
}

void StreamResilienceTest::init()
{
    // waitFor() runs the event loop until the coroutine has finished, so the stop is complete
    // before the silence is measured.
    QCoro::waitFor(m_audio->stop());
    m_proxy->setRefusing(false);
    // Without this wait, sound left over from the test before could pass for the sound of the next
    // one.
    QVERIFY(m_meter->waitForSilence(5s));
}

void StreamResilienceTest::cleanupTestCase()
{
    // Cleanup also runs when initTestCase() failed early, and then there is no service yet.
    if (m_audio)
        QCoro::waitFor(m_audio->stop());
}

void StreamResilienceTest::heardAtTheSink_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("MP3") << "/stream/1001.mp3";
    QTest::newRow("HLS, live") << "/hls/1006/master.m3u8";
    QTest::newRow("AAC in ADTS") << "/stream/1008.aac";
    QTest::newRow("Opus in Ogg") << "/stream/1009.opus";
    // This is a marker and not a path: the test builds a playlist of its own for it.
    QTest::newRow("playlist whose first entries fail") << "playlist";
}

void StreamResilienceTest::heardAtTheSink()
{
    QFETCH(QString, path);
    ScriptedServer lists;
    if (path == QLatin1String("playlist")) {
        // The first three entries cannot play: a local file, a port where nothing should listen,
        // and a station that is offline. Sound can only come from the fourth, so the row passes
        // only if the player works its way down the list.
        lists.answer("/list.m3u", 200, "audio/x-mpegurl",
                     "#EXTM3U\nfile:///etc/passwd\nhttp://127.0.0.1:1/dead.mp3\n" + m_base.toUtf8()
                             + "/stream/1001/offline\n" + m_base.toUtf8() + "/stream/1002.mp3\n");
        path = lists.baseUrl() + "/list.m3u";
    } else {
        path = m_base + path;
    }
    m_audio->play(stationAt(path));
    QVERIFY2(m_meter->waitForSound(10s) >= 0, "the sink heard nothing");
    QCOMPARE(m_audio->state(), PlaybackState::playing);
}

void StreamResilienceTest::playThroughProxy()
{
    m_audio->play(stationAt(m_proxy->baseUrl() + "/stream/1001.mp3"));
    QVERIFY2(m_meter->waitForSound(10s) >= 0, "the sink heard nothing");
    // Gives the stream another second of playing before a test cuts it.
    QTest::qWait(1000);
}

// Cuts the stream the player is playing; it must open it again and be heard
// from it. Where it is back before what it holds has played out, nothing is
// missed at all.
void StreamResilienceTest::cutAndHearItBack(const char *what)
{
    QSignalSpy reconnecting(m_audio.get(), &AudioService::reconnectingChanged);
    const qint64 cut = m_meter->now();
    m_meter->watchGaps();
    m_proxy->cutAll();
    QTRY_VERIFY_WITH_TIMEOUT(!reconnecting.isEmpty() && !reconnecting.last().at(0).toBool(), 15000);
    QVERIFY2(reconnecting.first().at(0).toBool(), "the cut was not noticed");
    const qint64 reopened = m_meter->now();
    QTest::qWait(HeldSoundMs);
    QVERIFY2(m_meter->waitForSound(10s) >= 0, qPrintable(QStringLiteral("no sound after %1").arg(what)));
    std::fprintf(stderr, "%s: stream open again %lld ms after the cut, longest silence %lld ms\n", what,
                 reopened - cut, m_meter->longestGap());
    QCOMPARE(m_audio->state(), PlaybackState::playing);
}

void StreamResilienceTest::singleCutBesideBareMpv()
{
    playThroughProxy();
    cutAndHearItBack("a single cut");
    QCoro::waitFor(m_audio->stop());
    QVERIFY(m_meter->waitForSilence(5s));

    // Bare mpv, with the app's audio options, on the same stream and cut.
    QProcess mpv;
    mpv.start(QStringLiteral("mpv"), {"--no-config", "--no-video", "--ao=pulse", "--pulse-buffer=300",
                                      "--load-scripts=no", "--really-quiet", m_proxy->baseUrl() + "/stream/1001.mp3"});
    QVERIFY2(m_meter->waitForSound(10s) >= 0, "bare mpv was not heard");
    QTest::qWait(1000);
    const qint64 mpvCut = m_meter->now();
    m_proxy->cutAll();
    QVERIFY(m_meter->waitForSilence(5s, 200));
    const qint64 mpvBack = m_meter->waitForSound(10s);
    const bool mpvEnded = mpv.state() == QProcess::NotRunning;
    std::fprintf(stderr, "bare mpv on the same cut: %s\n",
                 mpvBack > mpvCut ? qPrintable(QStringLiteral("sound back %1 ms after the cut").arg(mpvBack - mpvCut))
                 : mpvEnded        ? "playback ended at the cut and the process exited; no sound for 10 s"
                                   : "no sound for 10 s after the cut");
    mpv.kill();
    mpv.waitForFinished();
}

void StreamResilienceTest::fourDropsInAMinuteKeepPlaying()
{
    playThroughProxy();
    for (int drop = 1; drop <= 4; ++drop) {
        cutAndHearItBack(qPrintable(QStringLiteral("drop %1").arg(drop)));
        if (QTest::currentTestFailed())
            return;
        QTest::qWait(3000);
    }
    QCOMPARE(m_audio->state(), PlaybackState::playing);
    QVERIFY(!m_audio->lastError());
}

void StreamResilienceTest::soundReturnsWithinOnePauseOfAnOutage()
{
    playThroughProxy();
    // Refusal comes before the cut; the other way round, a quick reconnect could slip through.
    m_proxy->setRefusing(true);
    m_proxy->cutAll();
    QTest::qWait(20'000);
    // Up to 5 of the 20 seconds are allowed for buffered sound to play out.
    QVERIFY2(m_meter->now() - m_meter->lastLoud() > 15'000, "sound during the outage");

    const qint64 returned = m_meter->now();
    m_proxy->setRefusing(false);
    // The wait is longer than the 19 s allowed below, so a return that is somewhat late fails with
    // its measured time.
    const qint64 back = m_meter->waitForSound(25s);
    QVERIFY2(back > returned, "the sound did not return with the server");
    // Tries at 1, 3, 7, 15 and 31 s: after 20 s away the pause in effect is
    // 16 s, and the sound must come within it (plus opening the stream).
    std::fprintf(stderr, "after a 20 s outage: sound back %lld ms after the server\n", back - returned);
    // By those times the try at 15 s fails and the next comes at 31 s, about 11 s after the server
    // is back; the limit is the whole pause of 16 s plus 3 s.
    QVERIFY2(back - returned <= 16'000 + 3'000, qPrintable(QString::number(back - returned)));
}

void StreamResilienceTest::pauseDuringOutageStaysPaused()
{
    playThroughProxy();
    m_proxy->setRefusing(true);
    m_proxy->cutAll();
    QVERIFY(m_meter->waitForSilence(5s, 200));
    QCoro::waitFor(m_audio->pause());
    // The server is reachable again while the player is paused, so a retry still pending would now
    // succeed and be heard.
    m_proxy->setRefusing(false);
    QTest::qWait(5000);
    // The sink was already quiet before the pause, so the silence should now be over 5 s; sound
    // during the wait would normally shorten it.
    QVERIFY2(m_meter->now() - m_meter->lastLoud() > 4500, "a retry undid the pause");
    QCOMPARE(m_audio->state(), PlaybackState::paused);

    QCoro::waitFor(m_audio->resume());
    QVERIFY2(m_meter->waitForSound(5s) >= 0, "resume did not bring the sound back");
}

// Runs on a QCoreApplication, so the event loop is there but no display is needed.
QTEST_GUILESS_MAIN(StreamResilienceTest)
#include "tst_stream_resilience.moc"
