#include "audioloop.h"
#include "catalogueserver.h"
#include "cuttingproxy.h"
#include "logcapture.h"
#include "playback/audioservice.h"
#include "playback/mpvstreamplayer.h"
#include "scriptedserver.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// Takes the task by value, so the coroutine frame owns it until it has finished. Just
// StreamPlayerError is turned into text here.
QCoro::Task<QString> caught(QCoro::Task<> task)
{
    try {
        co_await task;
    } catch (const StreamPlayerError &error) {
        co_return error.toString();
    }
    co_return QString();
}

// Runs a player operation and gives the failure text, empty on success. The
// failure is caught inside a coroutine: waitFor does not pass exceptions on.
QString failureOf(QCoro::Task<> task)
{
    // Runs the event loop until the task is done, so signals are also delivered while a test waits
    // here.
    return QCoro::waitFor(caught(std::move(task)));
}

} // namespace

// The libmpv player against real local streams, with mpv's null audio output.
class MpvStreamPlayerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();
    void playsLiveStreams_data();
    void playsLiveStreams();
    void pauseAndStop();
    void anotherStreamReplacesThePlayingOne_data();
    void anotherStreamReplacesThePlayingOne();
    void streamTitlesAreReported();
    void unplayableSources_data();
    void unplayableSources();
    void refusedAddresses_data();
    void refusedAddresses();
    void aPlayerThatCannotStartSaysSoInsteadOfEndingTheApp();
    void theLibraryBesideTheProgramComesFirst();
    void dropsAreReopenedUntilStopped();
    void soundReturnsWithinOnePauseOfTheServer();
    void pauseDuringOutageStaysPaused();
    void evenLoudnessSwitchesOnTheStreamAsItPlays();
    void playlistTriesEachEntryInTurn_data();
    void playlistTriesEachEntryInTurn();
    void hlsPointingElsewherePlaysNothing_data();
    void hlsPointingElsewherePlaysNothing();

private:
    std::unique_ptr<CatalogueServer> m_server;
    std::unique_ptr<MpvStreamPlayer> m_player;
};

// Runs once, before the first test. If a check fails here, QtTest skips the tests, since none can
// work without audio files and a listening server.
void MpvStreamPlayerTest::initTestCase()
{
    m_server = std::make_unique<CatalogueServer>(QStringLiteral(TAVURO_MEDIA_DIR));
    QVERIFY(m_server->hasAudio());
    QVERIFY(m_server->listen());
}

void MpvStreamPlayerTest::init()
{
    // The reconnect pauses begin at 100 ms and are capped at 400 ms. The waits in the outage tests
    // are sized to that cap and have to grow with it.
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    options.openTimeout = 8s;
    options.reconnectDelay = 100ms;
    options.reconnectMaxDelay = 400ms;
    m_player = std::make_unique<MpvStreamPlayer>(options);
}

void MpvStreamPlayerTest::playsLiveStreams_data()
{
    QTest::addColumn<QString>("path");
    // What the player reports the stream to be: its codec and the rate the
    // station really sends (0: the MP3 station's own; -1: Opus, whose encoder
    // chooses its rate, so any).
    QTest::addColumn<QString>("codec");
    QTest::addColumn<qint64>("station");
    QTest::addColumn<int>("kbps");
    QTest::newRow("MP3 stream") << "/stream/1001.mp3"
                                << "mp3" << qint64(1001) << 0;
    QTest::newRow("64 kbit/s") << "/stream/1003.mp3"
                               << "mp3" << qint64(1003) << 0;
    QTest::newRow("redirect") << "/listen/1001"
                              << "mp3" << qint64(1001) << 0;
    QTest::newRow("pls playlist") << "/listen/1005.pls"
                                  << "mp3" << qint64(1005) << 0;
    QTest::newRow("m3u playlist") << "/listen/1005.m3u"
                                  << "mp3" << qint64(1005) << 0;
    QTest::newRow("HLS, live") << "/hls/1006/master.m3u8"
                               << "aac" << qint64(1006) << 96;
    QTest::newRow("AAC in ADTS") << "/stream/1008.aac"
                                 << "aac" << qint64(1008) << 96;
    QTest::newRow("Opus in Ogg") << "/stream/1009.opus"
                                 << "opus" << qint64(1009) << -1;
}

void MpvStreamPlayerTest::playsLiveStreams()
{
    QFETCH(QString, path);
    QFETCH(QString, codec);
    QFETCH(qint64, station);
    QFETCH(int, kbps);
    // The MP3 stations differ in bitrate, so the expected rate comes from the catalogue's own
    // entry for the station.
    if (kbps == 0)
        kbps = m_server->catalogue().find(station)->audioBitrate;
    // Set up before the source is opened, so that no format change is missed.
    QSignalSpy formats(m_player.get(), &StreamPlayer::streamFormatChanged);
    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + path)), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), (StreamPlayerState{true, ProcessingPhase::ready}), 8000);

    // Gives an empty format until the first signal has come, so it can be polled from the start.
    const auto last
        = [&formats] { return formats.isEmpty() ? StreamFormat() : formats.last().first().value<StreamFormat>(); };
    // The codec is compared after a bitrate has arrived, as a format without one is not complete
    // yet.
    QTRY_VERIFY_WITH_TIMEOUT(last().bitrate > 0, 8000);
    QCOMPARE(last().codec, codec);
    // The measured rate may be off by 15 percent. For 96 kbit/s the limit is 96 * 15 = 1440, so a
    // difference of 14 (1400) passes and one of 15 (1500) fails. A negative kbps skips the
    // comparison.
    QVERIFY2(kbps < 0 || std::abs(last().bitrate - kbps) * 100 <= kbps * 15,
        qPrintable(QStringLiteral("%1 kbit/s reported for %2").arg(last().bitrate).arg(kbps)));
    // Stopped, the player knows of no stream.
    QCOMPARE(failureOf(m_player->stop()), QString());
    QTRY_VERIFY(last().isEmpty());
}

void MpvStreamPlayerTest::pauseAndStop()
{
    QSignalSpy states(m_player.get(), &StreamPlayer::stateChanged);
    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + "/stream/1001.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState().phase, ProcessingPhase::ready, 8000);
    QCOMPARE(failureOf(m_player->pause()), QString());
    // Checked without waiting: the new state must be in place when the pause has finished. A pause
    // keeps the phase at ready, while a stop goes back to idle.
    QCOMPARE(m_player->currentState(), (StreamPlayerState{false, ProcessingPhase::ready}));
    QCOMPARE(failureOf(m_player->stop()), QString());
    QCOMPARE(m_player->currentState(), (StreamPlayerState{false, ProcessingPhase::idle}));
    QCoro::waitFor(m_player->setVolume(0.25));
    QTRY_COMPARE(m_player->volume(), 0.25);
    // A lower bound, because the player may pass through further phases, such as buffering, on its
    // way to ready.
    QVERIFY(states.count() >= 4);
}

// A station chosen while another plays: the old one falls silent at once and
// is closed behind the new one, whose opening its close does not disturb; a
// refused address leaves nothing open.
void MpvStreamPlayerTest::anotherStreamReplacesThePlayingOne_data()
{
    QTest::addColumn<QString>("next");
    QTest::addColumn<bool>("plays");
    QTest::addColumn<bool>("spare");
    // Each address is tried twice, once with the default options and once with a warm spare
    // player, which makes eight rows.
    for (const bool spare : {false, true}) {
        const char *how = spare ? "on the warm spare" : "in place";
        QTest::addRow("another station, %s", how) << "/stream/1003.mp3" << true << spare;
        QTest::addRow("another codec, %s", how) << "/stream/1009.opus" << true << spare;
        QTest::addRow("a refused address, %s", how) << "file:///etc/passwd" << false << spare;
        QTest::addRow("an address that fails, %s", how) << "/stream/999999.mp3" << false << spare;
    }
}

void MpvStreamPlayerTest::anotherStreamReplacesThePlayingOne()
{
    QFETCH(QString, next);
    QFETCH(bool, plays);
    QFETCH(bool, spare);
    if (spare) {
        m_player = std::make_unique<MpvStreamPlayer>(MpvOptions{
            .audioOutput = QStringLiteral("null"), .openTimeout = 8s, .warmSpare = true, .spareDelay = 0ms});
    }
    // The server's clock is held at a moment when the two stations announce
    // different songs, so that the change of title shows.
    const qint64 nextId = next.section(u'/', -1).section(u'.', 0, 0).toLongLong();
    QDateTime moment = QDateTime::currentDateTimeUtc();
    m_server->setClock([&moment] { return moment; });
    const auto ownClock = qScopeGuard([this] { m_server->setClock([] { return QDateTime::currentDateTimeUtc(); }); });
    while (nextId != 0 && m_server->streamTitleOf(nextId) == m_server->streamTitleOf(1000))
        moment = moment.addSecs(60);
    const QString oldTitle = m_server->streamTitleOf(1000);
    const QString nextTitle = m_server->streamTitleOf(nextId);

    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + "/stream/1000.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), (StreamPlayerState{true, ProcessingPhase::ready}), 8000);
    QSignalSpy titles(m_player.get(), &StreamPlayer::streamTitleChanged);
    QTRY_VERIFY_WITH_TIMEOUT(!titles.isEmpty() && titles.last().first().toString() == oldTitle, 8000);
    if (spare)
        QTRY_VERIFY_WITH_TIMEOUT(m_player->hasWarmSpare(), 8000);

    QSignalSpy errors(m_player.get(), &StreamPlayer::playbackError);
    QSignalSpy reconnecting(m_player.get(), &StreamPlayer::reconnectingChanged);
    QSignalSpy formats(m_player.get(), &StreamPlayer::streamFormatChanged);
    QCOMPARE(failureOf(m_player->stopForNext()), QString());
    QVERIFY2(!m_player->currentState().playing, "the old stream is silent at once");
    const QString address = next.startsWith('/') ? m_server->baseUrl() + next : next;
    const QString failure = failureOf(m_player->setSource(address));
    if (!plays) {
        QVERIFY(!failure.isEmpty());
        QCOMPARE(m_player->currentState(), (StreamPlayerState{false, ProcessingPhase::idle}));
        return;
    }
    QCOMPARE(failure, QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), (StreamPlayerState{true, ProcessingPhase::ready}), 8000);
    QCOMPARE(errors.count(), 0);
    for (const QList<QVariant> &change : reconnecting)
        QVERIFY2(!change.first().toBool(), "the old stream's close was taken for a drop");
    // The old station's title went with it: the next carries its own, or none.
    QTRY_COMPARE_WITH_TIMEOUT(titles.last().first().toString(), nextTitle, 8000);
    // So did its format: the next one's codec and measured rate follow (the
    // MP3 station sends half the first one's rate).
    const auto format = [&formats] { return formats.last().first().value<StreamFormat>(); };
    QTRY_VERIFY_WITH_TIMEOUT(!formats.isEmpty() && format().bitrate > 0, 8000);
    const bool mp3 = next.endsWith(QLatin1String(".mp3"));
    QCOMPARE(format().codec, mp3 ? QStringLiteral("mp3") : QStringLiteral("opus"));
    if (mp3) {
        const int kbps = m_server->catalogue().find(nextId)->audioBitrate;
        QVERIFY2(std::abs(format().bitrate - kbps) * 100 <= kbps * 15,
            qPrintable(QStringLiteral("%1 kbit/s reported for %2").arg(format().bitrate).arg(kbps)));
    }
    // And back again: the player the first station left is ready for it.
    if (spare)
        QTRY_VERIFY_WITH_TIMEOUT(m_player->hasWarmSpare(), 8000);
    QCOMPARE(failureOf(m_player->stopForNext()), QString());
    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + "/stream/1001.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), (StreamPlayerState{true, ProcessingPhase::ready}), 8000);
    QCOMPARE(errors.count(), 0);
}

// The stream's own titles come through as they change; a stream without
// them, or none, reports no title.
void MpvStreamPlayerTest::streamTitlesAreReported()
{
    // The server reads this variable through the clock, so the title changes when the test says so
    // and not as real time passes.
    QDateTime now = QDateTime::currentDateTimeUtc();
    m_server->setClock([&now] { return now; });
    const SampleStation *station = m_server->catalogue().find(1000);
    QSignalSpy titles(m_player.get(), &StreamPlayer::streamTitleChanged);
    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + "/stream/1000.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    const QString first = SampleCatalogue::streamTitle(*station, now, 20);
    QTRY_VERIFY_WITH_TIMEOUT(!titles.isEmpty() && titles.last().first().toString() == first, 8000);

    // The search runs on a copy. The server's clock then jumps once, straight to a moment with
    // another title, and never passes through the steps between.
    QDateTime later = now;
    while (SampleCatalogue::streamTitle(*station, later, 20) == first)
        later = later.addSecs(20);
    now = later;
    const QString second = SampleCatalogue::streamTitle(*station, now, 20);
    QTRY_VERIFY_WITH_TIMEOUT(titles.last().first().toString() == second, 8000);

    // An Opus stream carries none: the old title goes.
    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + "/stream/1009.opus")), QString());
    // The second source is opened but not played, so opening alone must clear the title of the
    // stream before it.
    QTRY_COMPARE_WITH_TIMEOUT(titles.last().first().toString(), QString(), 8000);
    // The clock set above refers to a local variable, which ends with this function, while the
    // server lives on for the next tests.
    m_server->setClock([] { return QDateTime::currentDateTimeUtc(); });
}

void MpvStreamPlayerTest::unplayableSources_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("404") << "/stream/1001/offline";
    QTest::newRow("JSON, not audio") << "/api/radio/countries";
    QTest::newRow("PNG, not audio") << "/api/radio/artwork/1.png";
}

void MpvStreamPlayerTest::unplayableSources()
{
    QFETCH(QString, path);
    // The failure must already show in setSource: opening goes far enough to find out that an
    // answer with status 200, such as JSON or a PNG, holds no audio.
    const QString failure = failureOf(m_player->setSource(m_server->baseUrl() + path));
    // Just the start of the text is compared, because the rest depends on what went wrong.
    QVERIFY2(failure.startsWith("PlayerException: "), qPrintable(failure));
    QCOMPARE(m_player->currentState().phase, ProcessingPhase::idle);
}

void MpvStreamPlayerTest::refusedAddresses_data()
{
    QTest::addColumn<QString>("address");
    QTest::newRow("file") << QDir::temp().filePath("x.mp3").prepend("file://");
    QTest::newRow("plain path") << "/etc/passwd";
    QTest::newRow("lavfi") << "av://lavfi:sine";
    QTest::newRow("edl") << "edl://%10%/etc/passwd";
    QTest::newRow("ytdl") << "ytdl://something";
    QTest::newRow("fd") << "fd://0";
    // The scheme alone is not enough: an http address without a host is refused with the same
    // message.
    QTest::newRow("no host") << "http://";
    QTest::newRow("empty") << "";
}

void MpvStreamPlayerTest::refusedAddresses()
{
    QFETCH(QString, address);
    // One exact message for all rows, unlike unplayableSources: these are turned down for the form
    // of the address and not for what it leads to.
    QCOMPARE(failureOf(m_player->setSource(address)),
        "PlayerException: Unsupported stream address (only http and https streams play)");
}

void MpvStreamPlayerTest::theLibraryBesideTheProgramComesFirst()
{
    // The build carries the audio-only libmpv beside its programs where it
    // could make one; the system's is opened only where none is there.
    const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/libmpv.so.2");
    const QString opened = MpvStreamPlayer::libraryFile();
    QVERIFY(!opened.isEmpty());
    if (QFileInfo::exists(beside) && qEnvironmentVariableIntValue("TAVURO_SYSTEM_LIBMPV") != 1)
        QCOMPARE(opened, beside);
    else
        QVERIFY2(!opened.startsWith(QCoreApplication::applicationDirPath()), qPrintable(opened));
}

void MpvStreamPlayerTest::aPlayerThatCannotStartSaysSoInsteadOfEndingTheApp()
{
    // An output option this libmpv refuses: the player cannot start, the
    // process goes on, and every play says why.
    auto player = std::make_unique<MpvStreamPlayer>(MpvOptions{.audioOutput = QStringLiteral("null:no-such-option=1")});
    QVERIFY2(player->unavailableReason().startsWith("the audio player refused the output null:no-such-option=1"),
        qPrintable(player->unavailableReason()));
    // This address is one that plays elsewhere in these tests, so the failure can come from
    // nothing but the player.
    const QString address = m_server->baseUrl() + QStringLiteral("/stream/1000.mp3");
    QVERIFY(failureOf(player->setSource(address)).startsWith("PlayerException: Audio playback is not available: "));
    // With no working player behind them, volume and stop must still finish, and the state must
    // read as idle.
    QCoro::waitFor(player->setVolume(0.5));
    QCoro::waitFor(player->stop());
    QCOMPARE(player->currentState(), (StreamPlayerState{false, ProcessingPhase::idle}));

    // The service says so at once, as the listener will read it, without
    // retrying what cannot work.
    AudioService audio(std::move(player));
    // The service owns the player from here on; the local pointer is empty after the move.
    RadioStation station;
    station.stationId = 1000;
    station.url = address;
    QCoro::waitFor(audio.play(station));
    QCOMPARE(audio.state(), PlaybackState::error);
    QVERIFY(audio.unavailable().startsWith("Audio playback is not available: the audio player refused the output"));
    // The service gives its text without the "PlayerException: " prefix that failureOf shows, and
    // both ways of asking must agree.
    QCOMPARE(audio.lastError().value_or(QString()), audio.unavailable());
}

namespace {
// The first member says whether playback is wanted, the second how far the stream is. During an
// outage the first stays true while the phase is buffering, which equals neither of these two.
constexpr StreamPlayerState Playing{true, ProcessingPhase::ready};
constexpr StreamPlayerState Paused{false, ProcessingPhase::ready};
} // namespace

void MpvStreamPlayerTest::dropsAreReopenedUntilStopped()
{
    // The player connects through the proxy, so its connections can be cut and counted while the
    // real server keeps running.
    CuttingProxy proxy(m_server->port());
    QSignalSpy errors(m_player.get(), &StreamPlayer::playbackError);
    QSignalSpy reconnecting(m_player.get(), &StreamPlayer::reconnectingChanged);
    QCOMPARE(failureOf(m_player->setSource(proxy.baseUrl() + "/stream/1001.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);

    // Four drops in quick succession: each time the stream comes back.
    for (int drop = 1; drop <= 4; ++drop) {
        proxy.cutAll();
        // Each drop adds two signals, true when the reconnect begins and false when the sound is
        // back. The third drop, for example, brings the count to 5 and then to 6.
        QTRY_COMPARE_WITH_TIMEOUT(reconnecting.count(), 2 * drop - 1, 5000);
        QCOMPARE(reconnecting.last().first().toBool(), true);
        QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);
        QTRY_COMPARE_WITH_TIMEOUT(reconnecting.count(), 2 * drop, 1000);
    }
    QCOMPARE(errors.count(), 0);
    // The first connection plus one for each of the four drops: a drop must not cost more than one
    // new connection here.
    QCOMPARE(proxy.connectionsMade(), 5);

    // A stop ends the retries for good.
    QCOMPARE(failureOf(m_player->stop()), QString());
    proxy.cutAll();
    // Twice the longest pause of 400 ms, so a retry still pending after the stop would show as a
    // sixth connection.
    QTest::qWait(800);
    QCOMPARE(proxy.connectionsMade(), 5);
    QCOMPARE(m_player->currentState(), (StreamPlayerState{false, ProcessingPhase::idle}));
}

void MpvStreamPlayerTest::soundReturnsWithinOnePauseOfTheServer()
{
    CuttingProxy proxy(m_server->port());
    QCOMPARE(failureOf(m_player->setSource(proxy.baseUrl() + "/stream/1001.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);

    // Away for much longer than the pauses add up to: the tries go on, at
    // the longest pause, and no error ends them.
    QSignalSpy errors(m_player.get(), &StreamPlayer::playbackError);
    // Refusing comes before the cut; the other way round, a quick retry could get through and
    // there would be no outage.
    proxy.setRefusing(true);
    proxy.cutAll();
    QTest::qWait(2500);
    // An outage does not undo the listener's wish to play: the phase drops to buffering while
    // playing stays true.
    QCOMPARE(m_player->currentState().phase, ProcessingPhase::buffering);
    QVERIFY(m_player->currentState().playing);
    QCOMPARE(errors.count(), 0);

    QElapsedTimer back;
    // Started just before the server returns, so the measured time includes the rest of the pause
    // that is running at that moment.
    back.start();
    proxy.setRefusing(false);
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);
    // Within the longest pause, plus the time to open and buffer the stream.
    QVERIFY2(back.elapsed() < 400 + 1500, qPrintable(QString::number(back.elapsed())));
}

void MpvStreamPlayerTest::pauseDuringOutageStaysPaused()
{
    CuttingProxy proxy(m_server->port());
    QSignalSpy reconnecting(m_player.get(), &StreamPlayer::reconnectingChanged);
    QCOMPARE(failureOf(m_player->setSource(proxy.baseUrl() + "/stream/1001.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);

    proxy.setRefusing(true);
    proxy.cutAll();
    QTRY_COMPARE_WITH_TIMEOUT(reconnecting.count(), 1, 5000);
    QCOMPARE(failureOf(m_player->pause()), QString());
    QCOMPARE(m_player->currentState(), Paused);

    // The server is back, but nothing reopens the stream behind the pause.
    proxy.setRefusing(false);
    const int before = proxy.connectionsMade();
    QTest::qWait(1200);
    QCOMPARE(proxy.connectionsMade(), before);
    QCOMPARE(m_player->currentState(), Paused);

    // Play reopens it at once. On a loaded machine mpv can report the new
    // load ready a moment before it plays, so the end of the reconnection
    // is waited for with the playing state rather than read at its first sight.
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_VERIFY_WITH_TIMEOUT(m_player->currentState() == Playing && !reconnecting.last().first().toBool(), 8000);
    QVERIFY(proxy.connectionsMade() > before);
}

// libmpv takes the levelling filter and rebuilds its filter chain on the
// stream as it plays: no new connection and no drop. The leveller looks a
// little ahead, so the player may wait a moment for the stream to fill its
// buffer again, then plays on.
void MpvStreamPlayerTest::evenLoudnessSwitchesOnTheStreamAsItPlays()
{
    CuttingProxy proxy(m_server->port());
    QSignalSpy reconnecting(m_player.get(), &StreamPlayer::reconnectingChanged);
    QSignalSpy errors(m_player.get(), &StreamPlayer::playbackError);
    QCOMPARE(failureOf(m_player->setSource(proxy.baseUrl() + "/stream/1001.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);
    // The baseline for the last check: switching the filter must leave this number as it is.
    const int connections = proxy.connectionsMade();
    // Begins after the stream has started, so it holds the lines of the switching alone. Four
    // calls give three lines, as the last one changes nothing.
    LogCapture log;
    for (const bool enabled : {true, false, true})
        m_player->setEvenLoudness(enabled);
    m_player->setEvenLoudness(true); // already on: nothing to do
    QCOMPARE(log.linesStartingWith("[AudioService] "),
        (QStringList{"[AudioService] Even out loudness: on", "[AudioService] Even out loudness: off",
            "[AudioService] Even out loudness: on"}));
    // The stream is not reopened meanwhile: no drop, nothing new asked of
    // the server. (That the filter levels is heard in e2e_even_loudness.)
    QVERIFY(!reconnecting.wait(2500));
    // Refilling the buffer may still be under way, so the state gets time to return to playing
    // before the signals are checked.
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 5000);
    QVERIFY(reconnecting.isEmpty());
    QVERIFY(errors.isEmpty());
    QCOMPARE(proxy.connectionsMade(), connections);
}

void MpvStreamPlayerTest::playlistTriesEachEntryInTurn_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QString>("entryForm"); // %1: the address
    QTest::addColumn<bool>("good");
    QTest::newRow("m3u, good entry last")
        << QByteArray("audio/x-mpegurl") << QByteArray("#EXTM3U\n") << QStringLiteral("%1\n") << true;
    // The second placeholder is the entry's number, counted from 1: the good entry, fifth in the
    // list, becomes "File5=" and its address.
    QTest::newRow("pls, good entry last")
        << QByteArray("audio/x-scpls") << QByteArray("[playlist]\n") << QStringLiteral("File%2=%1\n") << true;
    QTest::newRow("m3u, no good entry") << QByteArray("audio/x-mpegurl") << QByteArray("#EXTM3U\n")
                                        << QStringLiteral("%1\n") << false;
}

void MpvStreamPlayerTest::playlistTriesEachEntryInTurn()
{
    QFETCH(QByteArray, contentType);
    QFETCH(QByteArray, head);
    QFETCH(QString, entryForm);
    QFETCH(bool, good);
    // Entries that must not play (a local file, another protocol) or cannot
    // (nothing listens, a 404), then, maybe, the station.
    QStringList entries{QUrl::fromLocalFile(QStringLiteral(TAVURO_MEDIA_DIR "/loop128-a.mp3")).toString(),
        "av://lavfi:sine", "http://127.0.0.1:1/dead.mp3", m_server->baseUrl() + "/stream/1001/offline"};
    if (good)
        entries.append(m_server->baseUrl() + "/stream/1001.mp3");
    QByteArray playlist = head;
    // The address fills the first placeholder and the number the second. The m3u form has no
    // second one, so there the number goes unused.
    for (qsizetype i = 0; i < entries.size(); ++i)
        playlist += entryForm.arg(entries[i]).arg(i + 1).toUtf8();
    // Serves just the list. The station's own entry points to the catalogue server, so the list
    // and the audio come from two different addresses.
    ScriptedServer lists;
    lists.answer("/list", 200, contentType, playlist);

    // Success means that the four entries before the station were passed over within this one
    // call; a failure is reported when no entry is left.
    const QString failure = failureOf(m_player->setSource(lists.baseUrl() + "/list"));
    if (!good) {
        QVERIFY2(failure.startsWith("PlayerException: "), qPrintable(failure));
        return;
    }
    QCOMPARE(failure, QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);
}

void MpvStreamPlayerTest::hlsPointingElsewherePlaysNothing_data()
{
    const QString local = QUrl::fromLocalFile(QStringLiteral(TAVURO_MEDIA_DIR "/loop-aac.aac")).toString();
    QTest::addColumn<QByteArray>("playlist");
    QTest::addColumn<bool>("plays");
    // The same playlist with its segments on the web plays: the form is right.
    QTest::newRow("segments on the web") << QByteArray(
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:1.997,\n%1/hls/1006/seg-1.aac\n"
        "#EXTINF:1.997,\n%1/hls/1006/seg-2.aac\n")
                                         << true;
    // The single argument fills both placeholders, so the two segments are the same local file.
    QTest::newRow("segments in local files")
        << QStringLiteral("#EXTM3U\n#EXT-X-TARGETDURATION:12\n#EXTINF:11.9,\n%1\n#EXTINF:11.9,\n%1\n")
               .arg(local)
               .toUtf8()
        << false;
    // Here the outer playlist names another one instead of segments, so the local file is reached
    // one step later.
    QTest::newRow("a variant in a local file")
        << QStringLiteral("#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000\n%1\n").arg(local).toUtf8() << false;
    QTest::newRow("a generated segment") << QByteArray(
        "#EXTM3U\n#EXT-X-TARGETDURATION:2\n#EXTINF:2,\nav://lavfi:sine\n")
                                         << false;
}

void MpvStreamPlayerTest::hlsPointingElsewherePlaysNothing()
{
    QFETCH(QByteArray, playlist);
    QFETCH(bool, plays);
    ScriptedServer lists;
    // In the first row the placeholder becomes the catalogue server's address, so its segments are
    // fetched from there and not from the server that hands out the playlist.
    lists.answer(
        "/live.m3u8", 200, "application/vnd.apple.mpegurl", playlist.replace("%1", m_server->baseUrl().toUtf8()));
    const QString failure = failureOf(m_player->setSource(lists.baseUrl() + "/live.m3u8"));
    // A playlist that must not play has two acceptable ends: setSource fails, which needs no
    // further check, or it opens and then never reaches playing.
    if (plays) {
        QCOMPARE(failure, QString());
        QCOMPARE(failureOf(m_player->play()), QString());
        QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), Playing, 8000);
    } else if (failure.isEmpty()) {
        QCOMPARE(failureOf(m_player->play()), QString());
        // Gives the player time to go for a segment; checked at once, the state would prove
        // nothing.
        QTest::qWait(3000);
        QVERIFY2(m_player->currentState() != Playing, "a segment outside the web played");
    }
}

// Timers, sockets and coroutines need an event loop, and a core application provides it without a
// display.
QTEST_GUILESS_MAIN(MpvStreamPlayerTest)
#include "tst_mpvstreamplayer.moc"
