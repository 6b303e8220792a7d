/*
 * Checks how a MetadataService polls a station's now-playing record, against a local scripted HTTP
 * server. Each test gets a new server, client and service from init(), starts polling, lets the
 * event loop run in a waiting call, then judges by the requests the server recorded, the
 * metadataChanged signals or the log. Stations 7 and 8 have ready answers, which a test may
 * replace. Calls made with no wait between them see no network answer yet, and several tests build
 * on that.
 */
#include "logcapture.h"
#include "playback/metadataservice.h"
#include "scriptedserver.h"

#include <QSignalSpy>
#include <QtTest>

using namespace std::chrono_literals;

class MetadataServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void sameStationTwiceFetchesOnce();
    void stopThenSameStationCountsAsNew();
    void noTickAfterStop();
    void clearMetadata();
    void failedAnswersChangeNothing();
    void lateAnswerForAnotherStationIsDropped();
    void streamTitleFillsInForTheServer_data();
    void streamTitleFillsInForTheServer();
    void streamTitleOfAnotherStationIsIgnored();

private:
    [[nodiscard]] int fetchesOf(qint64 id) const;

    // Members are destroyed in reverse order: the service goes before the client it was given by
    // plain pointer, and the server goes last.
    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<MetadataService> m_service;
};

void MetadataServiceTest::init()
{
    m_server = std::make_unique<ScriptedServer>();
    // Station 7 answers with track T7 and artist A, shown as "A - T7"; station 8 answers likewise
    // with T8.
    for (const qint64 id : {7, 8})
        m_server->answerJson(QStringLiteral("/api/radio/stations/%1/now-playing").arg(id),
                             QStringLiteral(R"({"data":{"track":"T%1","artist":"A"}})").arg(id).toUtf8());
    m_api = std::make_unique<ApiService>(ApiConfig(m_server->baseUrl()));
    m_service = std::make_unique<MetadataService>(m_api.get(), 300ms);
}

int MetadataServiceTest::fetchesOf(qint64 id) const
{
    const QString path = QStringLiteral("/api/radio/stations/%1/now-playing").arg(id);
    return int(std::count_if(m_server->requests().begin(), m_server->requests().end(),
                             [&path](const HttpRequest &r) { return r.path == path; }));
}

void MetadataServiceTest::sameStationTwiceFetchesOnce()
{
    LogCapture log;
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    // Both calls come before the event loop runs, so the second one finds the station already
    // polled while the first answer is still out.
    m_service->startPolling(7);
    m_service->startPolling(7);
    QVERIFY(spy.wait(2000));
    QCOMPARE(fetchesOf(7), 1);
    QVERIFY(log.lines().contains("[MetadataService] Already polling this station, skipping"));
    QCOMPARE(spy.first().first().value<std::optional<RadioMetadata>>()->nowPlayingText(), "A - T7");
    // The timer keeps going: one more fetch a poll interval later.
    QTRY_COMPARE_WITH_TIMEOUT(fetchesOf(7), 2, 2000);
}

void MetadataServiceTest::stopThenSameStationCountsAsNew()
{
    // A stop forgets the station. Without it the second start would be skipped, as in
    // sameStationTwiceFetchesOnce; with it each start asks the server anew.
    m_service->startPolling(7);
    m_service->stopPolling();
    m_service->startPolling(7);
    QTRY_COMPARE(fetchesOf(7), 2);
    QVERIFY(m_service->isPolling());
}

void MetadataServiceTest::noTickAfterStop()
{
    m_service->startPolling(7);
    QTRY_COMPARE(fetchesOf(7), 1);
    m_service->stopPolling();
    // Two poll intervals of 300 ms fit into this wait, so a timer left running would show as
    // further requests.
    QTest::qWait(700);
    QCOMPARE(fetchesOf(7), 1);
    QVERIFY(!m_service->polledStationId());
}

void MetadataServiceTest::clearMetadata()
{
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    m_service->startPolling(7);
    QVERIFY(spy.wait(2000));
    // With false the record is dropped silently and the count stays at 1. The later call, with the
    // default argument, announces an empty value although nothing is left to drop. No event loop
    // runs in between.
    m_service->clearMetadata(false);
    QVERIFY(!m_service->currentMetadata());
    QCOMPARE(spy.count(), 1);
    m_service->clearMetadata();
    QCOMPARE(spy.count(), 2);
    QVERIFY(!spy.last().first().value<std::optional<RadioMetadata>>().has_value());
}

void MetadataServiceTest::failedAnswersChangeNothing()
{
    LogCapture log;
    m_server->answerJson("/api/radio/stations/7/now-playing", R"({"data":{"track":"First"}})");
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    m_service->startPolling(7);
    QVERIFY(spy.wait(2000));
    m_server->answerJson("/api/radio/stations/7/now-playing", R"({"data":null})");
    // A null record raises no signal, so the log line is the sign that a later poll has received
    // it.
    QTRY_VERIFY_WITH_TIMEOUT(log.lines().contains("[MetadataService] No metadata: No metadata available"), 2000);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_service->currentMetadata()->nowPlayingText(), "First");
}

void MetadataServiceTest::lateAnswerForAnotherStationIsDropped()
{
    // The last argument holds this answer back for 400 ms. The switch to station 8 comes after
    // about 50 ms and the second wait ends at about 650 ms, well past the late answer.
    m_server->answer("/api/radio/stations/7/now-playing", 200, "application/json", R"({"data":{"track":"Old"}})", 400);
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    m_service->startPolling(7);
    QTest::qWait(50);
    m_service->startPolling(8);
    QTest::qWait(600);
    QCOMPARE(fetchesOf(7), 1);
    QVERIFY(spy.count() >= 1);
    // Station 8 may be polled again during the wait, so several signals can come; one for station
    // 7 would mean the late answer got through.
    for (const QList<QVariant> &announced : spy)
        QCOMPARE(announced.first().value<std::optional<RadioMetadata>>()->stationId, 8);
    QCOMPARE(m_service->currentMetadata()->stationId, 8);
}

void MetadataServiceTest::streamTitleFillsInForTheServer_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("answer");
    QTest::addColumn<QString>("shown");

    const QByteArray titled = R"({"data":{"track":"Server Song","artist":"Server Band"}})";
    QTest::newRow("server has a title: it wins") << 200 << titled << "Server Band - Server Song";
    QTest::newRow("no record") << 200 << QByteArray(R"({"data":null})") << "Band - Song";
    QTest::newRow("record without a title")
        << 200 << QByteArray(R"({"data":{"icy_name":"Radio X","artwork":"/a.png"}})") << "Band - Song";
    QTest::newRow("record with an empty title") << 200 << QByteArray(R"({"data":{"track":""}})") << "Band - Song";
    QTest::newRow("not found") << 404 << QByteArray(R"({"error":"Not found"})") << "Band - Song";
}

// Whichever comes first, the server's answer or the stream's title, what is
// shown at the end is the server's title when it has one, else the stream's.
void MetadataServiceTest::streamTitleFillsInForTheServer()
{
    QFETCH(int, status);
    QFETCH(QByteArray, answer);
    QFETCH(QString, shown);
    m_server->answer("/api/radio/stations/7/now-playing", status, "application/json", answer);
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    m_service->startPolling(7);
    // Set before the event loop runs, so the stream's title is there before the server's answer
    // can arrive.
    m_service->setStreamTitle(7, QStringLiteral("Band - Song"));
    QTRY_COMPARE_WITH_TIMEOUT(fetchesOf(7), 1, 2000);
    QTRY_VERIFY_WITH_TIMEOUT(m_service->currentMetadata()
                                 && m_service->currentMetadata()->nowPlayingText() == shown, 2000);
    QVERIFY(!spy.isEmpty());
    QCOMPARE(spy.last().first().value<std::optional<RadioMetadata>>()->nowPlayingText(), shown);

    // The stream's title changes: shown unless the server has a title.
    const int before = int(spy.count());
    m_service->setStreamTitle(7, QStringLiteral("Other Band - Next Song"));
    // Read off the expected text: the row whose server has a title is the one that expects a text
    // beginning with Server.
    const bool serverWins = shown.startsWith(QLatin1String("Server"));
    QCOMPARE(m_service->currentMetadata()->nowPlayingText(),
             serverWins ? shown : QStringLiteral("Other Band - Next Song"));
    // The recorder names its songs by the same choice.
    QCOMPARE(m_service->showsServerTitle(), serverWins);
    // The signal is sent within setStreamTitle, so no wait is needed: one more when the shown text
    // changes, none when the server's title stays.
    QCOMPARE(int(spy.count()), serverWins ? before : before + 1);
    if (!serverWins) {
        QCOMPARE(m_service->currentMetadata()->artistText(), "Other Band");
        QCOMPARE(m_service->currentMetadata()->titleText(), "Next Song");
    }
}

void MetadataServiceTest::streamTitleOfAnotherStationIsIgnored()
{
    m_server->answerJson("/api/radio/stations/8/now-playing", R"({"data":null})");
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    m_service->startPolling(8);
    QTRY_COMPARE_WITH_TIMEOUT(fetchesOf(8), 1, 2000);
    m_service->setStreamTitle(7, QStringLiteral("Band - Song"));
    QVERIFY(spy.isEmpty());
    m_service->setStreamTitle(8, QStringLiteral("Band - Song"));
    QCOMPARE(spy.count(), 1);
    // A new stream of the same station starts without a title: the old one goes.
    m_service->setStreamTitle(8, QString());
    QCOMPARE(spy.count(), 2);
    QVERIFY(!m_service->currentMetadata());
}

QTEST_GUILESS_MAIN(MetadataServiceTest)
#include "tst_metadataservice.moc"
