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

private:
    [[nodiscard]] int fetchesOf(qint64 id) const;

    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<MetadataService> m_service;
};

void MetadataServiceTest::init()
{
    m_server = std::make_unique<ScriptedServer>();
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
    QTest::qWait(700);
    QCOMPARE(fetchesOf(7), 1);
    QVERIFY(!m_service->polledStationId());
}

void MetadataServiceTest::clearMetadata()
{
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    m_service->startPolling(7);
    QVERIFY(spy.wait(2000));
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
    QTRY_VERIFY_WITH_TIMEOUT(log.lines().contains("[MetadataService] No metadata: No metadata available"), 2000);
    QCOMPARE(spy.count(), 1);
    QCOMPARE(m_service->currentMetadata()->nowPlayingText(), "First");
}

void MetadataServiceTest::lateAnswerForAnotherStationIsDropped()
{
    m_server->answer("/api/radio/stations/7/now-playing", 200, "application/json", R"({"data":{"track":"Old"}})", 400);
    QSignalSpy spy(m_service.get(), &MetadataService::metadataChanged);
    m_service->startPolling(7);
    QTest::qWait(50);
    m_service->startPolling(8);
    QTest::qWait(600);
    QCOMPARE(fetchesOf(7), 1);
    QVERIFY(spy.count() >= 1);
    for (const QList<QVariant> &announced : spy)
        QCOMPARE(announced.first().value<std::optional<RadioMetadata>>()->stationId, 8);
    QCOMPARE(m_service->currentMetadata()->stationId, 8);
}

QTEST_GUILESS_MAIN(MetadataServiceTest)
#include "tst_metadataservice.moc"
