/*
 * Drives the real ApiService client, and plain network requests where the client has no call,
 * against a CatalogueServer started inside the test program. init() gives each test a new server
 * and a client pointed at its address, so votes, clicks and a changed clock do not leak into the
 * next test. Expected values come partly from the server's own sample catalogue and partly from
 * fixed station ids. Tests that depend on time replace the server's clock with a local variable
 * and move it forward by hand, while the pacing test measures real seconds.
 */
#include "catalogue/apiservice.h"
#include "catalogueserver.h"

#include <QCoro/QCoroNetworkReply>
#include <QCoro/QCoroTask>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QtTest>

// The client against the development catalogue server, as the app uses it.
class CatalogueServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QtTest runs this once before the tests; when it fails, none of them is run.
    void initTestCase();
    void init();
    void everyPageReadsAndPagingEnds();
    void searchAndFilters_data();
    void searchAndFilters();
    void sortKeys_data();
    void sortKeys();
    void singleStations();
    void filterLists();
    void nowPlayingChangesAndTakesEveryShape();
    void votesOncePerClient();
    void clicksCount();
    void iconsAndArtwork();
    void liveStreamIsPaced();
    void playlistsPointAtTheStream();
    void streamTitlesForListenersThatAsk();

private:
    QByteArray fetch(const QString &url, QByteArray *contentType = nullptr);

    // Declared before the client, so the client is destroyed first.
    std::unique_ptr<CatalogueServer> m_server;
    std::unique_ptr<ApiService> m_api;
};

void CatalogueServerTest::initTestCase()
{
    // Streams need the loops on disk, so their absence is reported here once, in words, instead of
    // as a string of unclear stream failures.
    QVERIFY2(CatalogueServer(QStringLiteral(TAVURO_MEDIA_DIR)).hasAudio(), "the MP3 loops were not built");
}

void CatalogueServerTest::init()
{
    m_server = std::make_unique<CatalogueServer>(QStringLiteral(TAVURO_MEDIA_DIR));
    // The server has to be listening before its base URL is handed to the client on the next line.
    QVERIFY(m_server->listen());
    m_api = std::make_unique<ApiService>(ApiConfig(m_server->baseUrl()));
}

// Gets one URL and returns its body, or an empty array on any error, so isEmpty() is how the tests
// here recognise a refused address. The content type is filled in even when the request failed. It
// does not suit the live stream, because it waits for the reply to finish.
QByteArray CatalogueServerTest::fetch(const QString &url, QByteArray *contentType)
{
    QNetworkAccessManager client;
    QNetworkReply *reply = client.get(QNetworkRequest(QUrl(url)));
    // Waits inside an event loop, so other events of this process are still handled meanwhile.
    QCoro::waitFor(qCoro(reply).waitForFinished());
    if (contentType)
        *contentType = reply->header(QNetworkRequest::ContentTypeHeader).toByteArray();
    const QByteArray body = reply->error() == QNetworkReply::NoError ? reply->readAll() : QByteArray();
    delete reply;
    return body;
}

void CatalogueServerTest::everyPageReadsAndPagingEnds()
{
    // A set, so a station that turned up on two pages would leave it smaller than the catalogue
    // and fail the size compare.
    QSet<qint64> ids;
    int page = 1;
    for (;; ++page) {
        const auto response = QCoro::waitFor(m_api->getStations({.page = page}));
        QVERIFY2(response.ok(), qPrintable(response.toString()));
        for (const RadioStation &s : *response.data)
            ids.insert(s.stationId);
        // A page that is not full is the last. If the catalogue filled its pages exactly, one
        // more, empty page would end the loop.
        if (response.data->size() < ApiService::PageSize)
            break;
        // Shorter pages have left the loop, so this catches a page that is too long.
        QCOMPARE(response.data->size(), ApiService::PageSize);
    }
    QCOMPARE(ids.size(), m_server->catalogue().stations().size());
    // This id is 2^53 + 1, which a double cannot hold: read as a JSON double it would become
    // 9007199254740992 and be missing here.
    QVERIFY(ids.contains(9007199254740993LL));
    // Six full pages and a seventh that is not full.
    QCOMPARE(page, 7);
}

void CatalogueServerTest::searchAndFilters_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("country");
    // Lower-case č against the capital in "Radio Čakovec", so ignoring case has to work beyond
    // ASCII as well.
    QTest::newRow("search by name, any case") << "čAKOVEC" << "" << "";
    // The space and the č both have to survive the encoding of the query.
    QTest::newRow("search with a space") << "radio č" << "" << "";
    QTest::newRow("genre") << "" << "jazz" << "";
    QTest::newRow("country with spaces") << "" << "" << "Bosnia and Herzegovina";
    QTest::newRow("genre and country") << "" << "rock" << "Croatia";
}

void CatalogueServerTest::searchAndFilters()
{
    QFETCH(QString, search);
    QFETCH(QString, genre);
    QFETCH(QString, country);
    // Country comes before genre in this list, the other way round from the test columns. Empty
    // strings mean no filter.
    const auto response = QCoro::waitFor(m_api->getStations({search, country, genre, {}, 1}));
    QVERIFY(response.ok());
    // Without this an empty answer would pass, since the loop below would check nothing.
    QVERIFY(!response.data->isEmpty());
    for (const RadioStation &s : *response.data) {
        // Each name contains the empty string, so this holds trivially in the rows without a
        // search.
        QVERIFY(s.stationName.contains(search, Qt::CaseInsensitive));
        if (!genre.isEmpty())
            QVERIFY2(s.tagList().contains(genre), qPrintable(s.tags.value_or("-")));
        if (!country.isEmpty())
            QCOMPARE(s.country, country);
    }
}

void CatalogueServerTest::sortKeys_data()
{
    QTest::addColumn<QString>("sort");
    QTest::newRow("most played") << "clickcount";
    QTest::newRow("top rated") << "votes";
    QTest::newRow("A to Z") << "name";
}

void CatalogueServerTest::sortKeys()
{
    QFETCH(QString, sort);
    // The second page is read, and it must be full, so the sort key has to work together with
    // paging.
    const auto response = QCoro::waitFor(m_api->getStations({.orderBy = sort, .page = 2}));
    QVERIFY(response.ok());
    const QList<RadioStation> &list = *response.data;
    QCOMPARE(list.size(), ApiService::PageSize);
    // Comparing neighbours is enough to prove the order of the page. Equal values may stand side
    // by side: counts fall or stay, names rise or stay, ignoring case.
    for (qsizetype i = 1; i < list.size(); ++i) {
        if (sort == "clickcount")
            QVERIFY(list[i - 1].clickcount >= list[i].clickcount);
        else if (sort == "votes")
            QVERIFY(list[i - 1].votes >= list[i].votes);
        else
            QVERIFY(list[i - 1].stationName.compare(list[i].stationName, Qt::CaseInsensitive) <= 0);
    }
}

void CatalogueServerTest::singleStations()
{
    const auto station = QCoro::waitFor(m_api->getStationById(1000));
    QVERIFY(station.has_value());
    QCOMPARE(station->stationName, "Radio Čakovec");
    // The slug is lower case, with č reduced to c and the space turned into a hyphen.
    QCOMPARE(station->slug(), "radio-cakovec");
    // The same unknown id is asked for in two ways: getStationById() gives just no value,
    // getStation() also gives the reason.
    QVERIFY(!QCoro::waitFor(m_api->getStationById(42)).has_value());
    QCOMPARE(*QCoro::waitFor(m_api->getStation(42)).error, "Resource not found.");
    // An unnamed station reads with the default name.
    QCOMPARE(QCoro::waitFor(m_api->getStationById(1013))->stationName, "Unknown Station");
}

void CatalogueServerTest::filterLists()
{
    const auto countries = QCoro::waitFor(m_api->getCountries());
    const auto genres = QCoro::waitFor(m_api->getGenres());
    QVERIFY(countries.ok() && genres.ok());
    QVERIFY(countries.data->size() >= 5);
    QVERIFY(genres.data->size() >= 5);
    for (const FilterItem &genre : *genres.data) {
        QVERIFY(!genre.name.isEmpty());
        QVERIFY(genre.count > 0);
    }
    const FilterItem first = countries.data->first();
    const auto filtered = QCoro::waitFor(m_api->getStations({.country = first.name}));
    // The count covers the whole country but the answer holds one page, so a count above PageSize
    // is cut to PageSize.
    QCOMPARE(filtered.data->size(), std::min<qint64>(first.count, ApiService::PageSize));
}

void CatalogueServerTest::nowPlayingChangesAndTakesEveryShape()
{
    QDateTime now = QDateTime::fromSecsSinceEpoch(1800000000, Qt::UTC);
    // The clock reads the local variable by reference, so changing that variable is enough to move
    // the server's time.
    m_server->setClock([&now] { return now; });
    QSet<QString> shapes;
    QSet<QString> texts;
    // Counts the stations that have no metadata. They are a normal answer, not a failure, and at
    // least one has to be among the first 24.
    int without = 0;
    for (const SampleStation &s : m_server->catalogue().stations().mid(0, 24)) {
        const auto response = QCoro::waitFor(m_api->getNowPlaying(s.id));
        if (!response.ok()) {
            QCOMPARE(*response.error, "No metadata available");
            ++without;
            continue;
        }
        const QString artwork = response.data->artworkText();
        // Sorts the artwork by how its text begins. Anything unforeseen becomes "other", which the
        // compare with the four known shapes then rejects.
        shapes.insert(artwork.startsWith("http://") ? "url" : artwork.startsWith("/") ? "path"
                              : artwork.startsWith("data:image/png;base64,")                ? "data"
                              : artwork.isEmpty()                                            ? "none"
                                                                                             : "other");
        texts.insert(response.data->nowPlayingText());
    }
    QCOMPARE(shapes, QSet<QString>({"url", "path", "data", "none"}));
    QVERIFY(without > 0);

    // A minute later the stations play something else.
    const auto &stations = m_server->catalogue().stations();
    // Kinds below 4 have now-playing data, so the answers in the loop below can be required to be
    // ok.
    const qint64 id = std::find_if(stations.begin(), stations.end(), [](const SampleStation &s) {
                          return s.nowPlayingKind < 4;
                      })->id;
    QSet<QString> overTime;
    for (int minute = 0; minute < 6; ++minute) {
        now = now.addSecs(60);
        const auto response = QCoro::waitFor(m_api->getNowPlaying(id));
        QVERIFY(response.ok());
        overTime.insert(response.data->nowPlayingText());
    }
    // One repeated text is allowed, as long as the six minutes do not all give the same one.
    QVERIFY(overTime.size() > 1);
}

void CatalogueServerTest::votesOncePerClient()
{
    const qint64 before = QCoro::waitFor(m_api->getStationById(1001))->votes;
    const auto first = QCoro::waitFor(m_api->voteForStation(1001));
    QVERIFY(first.ok());
    // The answer to a vote carries the new total, so the client need not ask for the station
    // again.
    QCOMPARE(first.data->value("votes").toInteger(), before + 1);
    const auto second = QCoro::waitFor(m_api->voteForStation(1001));
    QCOMPARE(*second.error, "You have already voted for this station");
    // A refused second vote still comes with HTTP status 200; the refusal is in the body, so the
    // status alone does not tell success.
    QCOMPARE(second.statusCode, 200);
    QCOMPARE(QCoro::waitFor(m_api->getStationById(1001))->votes, before + 1);
    QCOMPARE(*QCoro::waitFor(m_api->voteForStation(42)).error, "Resource not found.");
}

void CatalogueServerTest::clicksCount()
{
    const qint64 before = QCoro::waitFor(m_api->getStationById(1002))->clickcount;
    QCoro::waitFor(m_api->recordStationClick(1002));
    QCoro::waitFor(m_api->recordStationClick(1002));
    // Unlike votes, repeated clicks from one client all count.
    QCOMPARE(QCoro::waitFor(m_api->getStationById(1002))->clickcount, before + 2);
}

void CatalogueServerTest::iconsAndArtwork()
{
    const ApiConfig config(m_server->baseUrl());
    const SampleStation *withIcon = nullptr;
    const SampleStation *without = nullptr;
    for (const SampleStation &s : m_server->catalogue().stations())
        (s.hasIcon ? withIcon : without) = &s;
    QVERIFY(withIcon && without);

    QByteArray type;
    const QByteArray icon = fetch(config.favicon(withIcon->id), &type);
    QCOMPARE(type, "image/png");
    QVERIFY(!QImage::fromData(icon, "PNG").isNull());
    // A station without an icon gives no body, so there is no placeholder image.
    QVERIFY(fetch(config.favicon(without->id)).isEmpty());
    QVERIFY(!QImage::fromData(fetch(m_server->baseUrl() + "/api/radio/artwork/3.png"), "PNG").isNull());
}

void CatalogueServerTest::liveStreamIsPaced()
{
    const SampleStation *station = m_server->catalogue().find(1001);
    QNetworkAccessManager client;
    QNetworkReply *reply = client.get(QNetworkRequest(QUrl(m_server->baseUrl() + "/stream/1001.mp3")));
    QByteArray received;
    connect(reply, &QNetworkReply::readyRead, this, [&] { received += reply->readAll(); });
    // Started before the first bytes arrive, and read after the wait, because qWait() may take
    // longer than asked.
    QElapsedTimer clock;
    clock.start();
    QTRY_VERIFY(received.size() > 0);
    QTest::qWait(2000);
    const double seconds = clock.elapsed() / 1000.0;
    // The stream is still open at this point, so it has to be cut off here.
    reply->abort();
    delete reply;

    QCOMPARE(quint8(received[0]), quint8(0xFF)); // starts on an MP3 frame
    // One second at once, then the station's own rate.
    const double rate = station->audioBitrate * 1000 / 8;
    // At 128 kbit/s the rate is 16000 bytes a second: after 2 s, 48000 bytes are expected, and
    // 38400 to 57600 pass.
    const double expected = rate * (1 + seconds);
    QVERIFY2(received.size() > expected * 0.8 && received.size() < expected * 1.2,
             qPrintable(QStringLiteral("%1 bytes in %2 s").arg(received.size()).arg(seconds)));
}

void CatalogueServerTest::playlistsPointAtTheStream()
{
    QByteArray type;
    const QByteArray pls = fetch(m_server->baseUrl() + "/listen/1005.pls", &type);
    QCOMPARE(type, "audio/x-scpls");
    QVERIFY(pls.contains("File1=" + m_server->baseUrl().toUtf8() + "/stream/1005.mp3"));
    const QByteArray m3u = fetch(m_server->baseUrl() + "/listen/1005.m3u");
    QVERIFY(m3u.startsWith("#EXTM3U\n"));
    // The offline address gives no audio to fetch.
    QVERIFY(fetch(m_server->baseUrl() + "/stream/1005/offline").isEmpty());
}

// A listener that sends "Icy-MetaData: 1" gets "icy-metaint" and a title
// block after every so many audio bytes; an unchanged title is an empty
// block; one that does not ask gets plain audio.
void CatalogueServerTest::streamTitlesForListenersThatAsk()
{
    // With the time held still, the title cannot change by itself while the first blocks are
    // compared.
    QDateTime now = QDateTime::fromSecsSinceEpoch(1'800'000'000, Qt::UTC);
    m_server->setClock([&now] { return now; });
    m_server->setStreamTitlePeriod(20);
    const SampleStation *station = m_server->catalogue().find(1000);
    QVERIFY(station && station->nowPlayingKind >= 4); // the server has no title for it

    QNetworkAccessManager client;
    QNetworkRequest request(QUrl(m_server->baseUrl() + "/stream/1000.mp3"));
    request.setRawHeader("Icy-MetaData", "1");
    QNetworkReply *reply = client.get(request);
    QByteArray received;
    connect(reply, &QNetworkReply::readyRead, this, [&] { received += reply->readAll(); });
    const int interval = CatalogueServer::IcyMetaInterval;
    // Block n starts after n + 1 intervals of audio and the blocks before it.
    auto blocks = [&] {
        QList<QByteArray> found;
        qsizetype at = interval;
        while (at < received.size()) {
            const int length = quint8(received[at]) * 16;
            if (at + 1 + length > received.size())
                break;
            found.append(received.mid(at + 1, length));
            at += 1 + length + interval;
        }
        return found;
    };
    QTRY_VERIFY_WITH_TIMEOUT(blocks().size() >= 2, 5000);
    QCOMPARE(reply->rawHeader("icy-metaint"), QByteArray::number(interval));
    QCOMPARE(quint8(received[0]), quint8(0xFF));
    const QByteArray first = "StreamTitle='" + SampleCatalogue::streamTitle(*station, now, 20).toUtf8() + "';";
    QCOMPARE(blocks()[0].left(first.size()), first);
    // Titles are filled up with zero bytes to a multiple of 16: a text of 40 bytes makes a block
    // of 48 with 8 zeros. What follows the text must be nothing but those zeros.
    QVERIFY(blocks()[0].mid(first.size()).count('\0') == blocks()[0].size() - first.size());
    QVERIFY(blocks()[1].isEmpty());

    // The title changes once its period is over.
    QString next;
    // Looks ahead one period of 20 s at a time for the first title that is neither empty nor the
    // current one; the clock itself does not move yet.
    for (int step = 1; next.isEmpty() || next == SampleCatalogue::streamTitle(*station, now, 20); ++step)
        next = SampleCatalogue::streamTitle(*station, now.addSecs(20 * step), 20);
    // Jumps 60 periods ahead, then goes on period by period until the title found above is due.
    // This ends because the titles come round again.
    now = now.addSecs(20 * 60);
    while (SampleCatalogue::streamTitle(*station, now, 20) != next)
        now = now.addSecs(20);
    // Blocks complete so far, so index seen is the first one to be completed after the change. The
    // wait asks for one block beyond it.
    const qsizetype seen = blocks().size();
    QTRY_VERIFY_WITH_TIMEOUT(blocks().size() > seen + 1, 5000);
    QVERIFY(blocks()[seen].startsWith("StreamTitle='" + next.toUtf8() + "';"));
    reply->abort();
    delete reply;

    // Not asked for: no header, no blocks.
    QNetworkReply *plain = client.get(QNetworkRequest(QUrl(m_server->baseUrl() + "/stream/1000.mp3")));
    QByteArray audio;
    connect(plain, &QNetworkReply::readyRead, this, [&] { audio += plain->readAll(); });
    // With more than two intervals of audio in hand, title blocks would have shown up by now if
    // the server had sent any.
    QTRY_VERIFY(audio.size() > 2 * interval);
    QVERIFY(!plain->hasRawHeader("icy-metaint"));
    QVERIFY(!audio.contains("StreamTitle="));
    plain->abort();
    delete plain;
}

// No window system is needed: decoding PNG data into a QImage works under a QCoreApplication.
QTEST_GUILESS_MAIN(CatalogueServerTest)
#include "tst_catalogueserver.moc"
