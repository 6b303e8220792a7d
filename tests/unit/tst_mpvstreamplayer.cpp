#include "audioloop.h"
#include "catalogueserver.h"
#include "playback/mpvstreamplayer.h"
#include "scriptedserver.h"

#include <QDir>
#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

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
    void unplayableSources_data();
    void unplayableSources();
    void refusedAddresses_data();
    void refusedAddresses();
    void streamCutMidPlay();

private:
    std::unique_ptr<CatalogueServer> m_server;
    std::unique_ptr<MpvStreamPlayer> m_player;
};

void MpvStreamPlayerTest::initTestCase()
{
    m_server = std::make_unique<CatalogueServer>(QStringLiteral(TAVURO_MEDIA_DIR));
    QVERIFY(m_server->hasAudio());
    QVERIFY(m_server->listen());
}

void MpvStreamPlayerTest::init()
{
    MpvOptions options;
    options.audioOutput = QStringLiteral("null");
    options.openTimeout = 8s;
    options.reconnectAttempts = 1;
    options.reconnectDelay = 100ms;
    m_player = std::make_unique<MpvStreamPlayer>(options);
}

void MpvStreamPlayerTest::playsLiveStreams_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("MP3 stream") << "/stream/1001.mp3";
    QTest::newRow("64 kbit/s") << "/stream/1003.mp3";
    QTest::newRow("redirect") << "/listen/1001";
    QTest::newRow("pls playlist") << "/listen/1005.pls";
    QTest::newRow("m3u playlist") << "/listen/1005.m3u";
}

void MpvStreamPlayerTest::playsLiveStreams()
{
    QFETCH(QString, path);
    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + path)), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState(), (StreamPlayerState{true, ProcessingPhase::ready}), 8000);
}

void MpvStreamPlayerTest::pauseAndStop()
{
    QSignalSpy states(m_player.get(), &StreamPlayer::stateChanged);
    QCOMPARE(failureOf(m_player->setSource(m_server->baseUrl() + "/stream/1001.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState().phase, ProcessingPhase::ready, 8000);
    QCOMPARE(failureOf(m_player->pause()), QString());
    QCOMPARE(m_player->currentState(), (StreamPlayerState{false, ProcessingPhase::ready}));
    QCOMPARE(failureOf(m_player->stop()), QString());
    QCOMPARE(m_player->currentState(), (StreamPlayerState{false, ProcessingPhase::idle}));
    QCoro::waitFor(m_player->setVolume(0.25));
    QTRY_COMPARE(m_player->volume(), 0.25);
    QVERIFY(states.count() >= 4);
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
    const QString failure = failureOf(m_player->setSource(m_server->baseUrl() + path));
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
    QTest::newRow("no host") << "http://";
    QTest::newRow("empty") << "";
}

void MpvStreamPlayerTest::refusedAddresses()
{
    QFETCH(QString, address);
    QCOMPARE(failureOf(m_player->setSource(address)),
             "PlayerException: Unsupported stream address (only http and https streams play)");
}

void MpvStreamPlayerTest::streamCutMidPlay()
{
    // Two seconds of a station, then the connection drops, every time.
    const QByteArray audio = AudioLoop::load(QStringLiteral(TAVURO_MEDIA_DIR "/loop128-a.mp3"), 128).slice(0, 32000);
    ScriptedServer cutting;
    cutting.on("/cut.mp3", [audio](const HttpRequest &, HttpConnection *c) {
        c->beginStream(200, {{"Content-Type", "audio/mpeg"}});
        c->write(audio);
        QPointer<HttpConnection> target(c);
        QTimer::singleShot(300, [target] {
            if (target)
                target->close();
        });
    });
    QSignalSpy errors(m_player.get(), &StreamPlayer::playbackError);
    QCOMPARE(failureOf(m_player->setSource(cutting.baseUrl() + "/cut.mp3")), QString());
    QCOMPARE(failureOf(m_player->play()), QString());
    QTRY_COMPARE_WITH_TIMEOUT(m_player->currentState().phase, ProcessingPhase::ready, 8000);
    // Reopened once, transparently, then given up with an error.
    QTRY_COMPARE_WITH_TIMEOUT(errors.count(), 1, 15000);
    QVERIFY2(errors.first().first().toString().startsWith("Stream connection lost"), qPrintable(errors.first().first().toString()));
    QCOMPARE(cutting.requests().size(), 2);
    QCOMPARE(m_player->currentState().phase, ProcessingPhase::idle);
}

QTEST_GUILESS_MAIN(MpvStreamPlayerTest)
#include "tst_mpvstreamplayer.moc"
