#include "catalogue/apiservice.h"
#include "core/logtext.h"
#include "hostileserver.h"
#include "logcapture.h"
#include "scriptedserver.h"

#include <QCoro/QCoroTask>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QSslConfiguration>
#include <QSslKey>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

const QString Stations = QStringLiteral("/api/radio/stations");
const QString Station7 = QStringLiteral("/api/radio/stations/7");
const QString NowPlaying7 = QStringLiteral("/api/radio/stations/7/now-playing");
const QString Vote7 = QStringLiteral("/api/radio/stations/7/vote");
const QString Countries = QStringLiteral("/api/radio/countries");
const QString Genres = QStringLiteral("/api/radio/genres");

const QByteArray TwoStations = R"([{"id":1,"name":"A"},{"id":2,"name":"B"}])";

// What every ApiResponse-returning call made of one scripted answer.
struct Outcome
{
    QString error;
    std::optional<int> status;
};

template<typename T>
Outcome outcomeOf(const ApiResponse<T> &response)
{
    return {response.error.value_or(QStringLiteral("<none>")), response.statusCode};
}

} // namespace

class ApiServiceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void stationQuery_data();
    void stationQuery();
    void stationListShapes_data();
    void stationListShapes();
    void filterListsSkipNonObjects();
    void statusClasses_data();
    void statusClasses();
    void contentTypes_data();
    void contentTypes();
    void malformedJsonIsNetworkError();
    void bodyOverBound();
    void wrongMemberTypes();
    void singleStationForms();
    void nowPlaying_data();
    void nowPlaying();
    void votes_data();
    void votes();
    void networkDown();
    void closedClientSendsNothing();
    void connectTimeout();
    void receiveTimeout();
    void endlessBodiesAreCutWhereTheyArrive_data();
    void endlessBodiesAreCutWhereTheyArrive();
    void trickleEndsAtTheDeadline();
    void redirectChains_data();
    void redirectChains();
    void tls();
    void logsHeadersNeverBodies();
    void loggedRecordsAreBrief_data();
    void loggedRecordsAreBrief();

private:
    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<ApiService> m_api;
};

void ApiServiceTest::init()
{
    m_server = std::make_unique<ScriptedServer>();
    m_api = std::make_unique<ApiService>(ApiConfig(m_server->baseUrl()));
}

void ApiServiceTest::stationQuery_data()
{
    QTest::addColumn<QString>("search");
    QTest::addColumn<QString>("genre");
    QTest::addColumn<QString>("country");
    QTest::addColumn<QString>("orderBy");
    QTest::addColumn<int>("page");
    QTest::addColumn<QByteArray>("target");

    QTest::newRow("defaults") << "" << "" << "" << "" << 1 << QByteArray("/api/radio/stations?page=1&limit=50");
    QTest::newRow("sort goes last") << "" << "rock" << "Croatia" << "votes" << 3
                                    << QByteArray("/api/radio/stations?page=3&limit=50&genre=rock&country=Croatia&sort=votes");
    QTest::newRow("space and non-ASCII letter") << "jazz č" << "" << "" << "" << 1
                                                << QByteArray("/api/radio/stations?page=1&limit=50&search=jazz+%C4%8D");
    QTest::newRow("blank search sent unchanged") << " " << "" << "" << "" << 1
                                                 << QByteArray("/api/radio/stations?page=1&limit=50&search=+");
    QTest::newRow("reserved characters escaped") << "a&b=c+d/é" << "" << "Bosnia and Herzegovina" << "name" << 2
                                                 << QByteArray("/api/radio/stations?page=2&limit=50&search=a%26b%3Dc%2Bd%2F%C3%A9"
                                                               "&country=Bosnia+and+Herzegovina&sort=name");
}

void ApiServiceTest::stationQuery()
{
    QFETCH(QString, search);
    QFETCH(QString, genre);
    QFETCH(QString, country);
    QFETCH(QString, orderBy);
    QFETCH(int, page);
    QFETCH(QByteArray, target);
    m_server->answerJson(Stations, TwoStations);

    const auto response = QCoro::waitFor(m_api->getStations({search, country, genre, orderBy, page}));
    QVERIFY(response.ok());
    QCOMPARE(m_server->requests().size(), 1);
    const HttpRequest &request = m_server->requests().first();
    QCOMPARE(request.method, "GET");
    QCOMPARE(request.target, target);
    QCOMPARE(request.headers.value("accept"), "application/json");
}

void ApiServiceTest::stationListShapes_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("error");
    QTest::newRow("bare array") << TwoStations << 2 << "<none>";
    QTest::newRow("array in data") << QByteArray(R"({"data":)" + TwoStations + "}") << 2 << "<none>";
    QTest::newRow("object without data") << QByteArray(R"({"items":[1]})") << 0 << "<none>";
    QTest::newRow("null data") << QByteArray(R"({"data":null})") << -1 << "Unexpected error: ";
    QTest::newRow("data not a list") << QByteArray(R"({"data":{"id":1}})") << -1 << "Unexpected error: ";
    QTest::newRow("a number among stations is left out") << QByteArray(R"([{"id":1},5,{"id":2}])") << 2 << "<none>";
    QTest::newRow("an id beyond 64 bits is left out")
            << QByteArray(R"([{"id":1},{"id":99999999999999999999},{"id":3,"votes":"x"},{"id":4}])") << 2 << "<none>";
    QTest::newRow("bare scalar") << QByteArray("42") << 0 << "<none>";
    QTest::newRow("empty body declared as JSON") << QByteArray() << -1 << "Network error: ";
}

void ApiServiceTest::stationListShapes()
{
    QFETCH(QByteArray, body);
    QFETCH(int, count);
    QFETCH(QString, error);
    m_server->answerJson(Stations, body);
    LogCapture log;

    const auto response = QCoro::waitFor(m_api->getStations());
    if (count >= 0) {
        QVERIFY(response.ok());
        QCOMPARE(response.data->size(), count);
        QCOMPARE(response.statusCode, 200);
        // Each station left out is counted, so paging still sees a full page, and logged once.
        QCOMPARE(log.linesStartingWith("[API] Skipping station ").size(), response.skipped);
        QCOMPARE(response.skipped, body.startsWith("[") ? QJsonDocument::fromJson(body).array().size() - count : 0);
    } else {
        QVERIFY(!response.isSuccess);
        QVERIFY2(response.error->startsWith(error), qPrintable(*response.error));
        QCOMPARE(response.statusCode, std::nullopt);
    }
}

void ApiServiceTest::filterListsSkipNonObjects()
{
    m_server->answerJson(Countries, R"({"data":[{"country":"Croatia","count":3},7,"x",{"country":"Serbia"}]})");
    m_server->answerJson(Genres, R"([null,{"name":"rock","station_count":9},{"id":"jazz"}])");

    const auto countries = QCoro::waitFor(m_api->getCountries());
    QVERIFY(countries.ok());
    QCOMPARE(countries.data->size(), 2);
    QCOMPARE(countries.data->at(1).name, "Serbia");
    const auto genres = QCoro::waitFor(m_api->getGenres());
    QVERIFY(genres.ok());
    QCOMPARE(genres.data->size(), 2);
    QCOMPARE(genres.data->at(0).count, 9);
    QCOMPARE(genres.data->at(1).name, "jazz");

    // A count of the wrong type still fails the whole list.
    m_server->answerJson(Genres, R"([{"name":"rock","station_count":"9"}])");
    QVERIFY(QCoro::waitFor(m_api->getGenres()).error->startsWith("Unexpected error: "));
}

void ApiServiceTest::statusClasses_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QStringList>("errors"); // stations, station, countries, genres, now playing, vote
    QTest::addColumn<std::optional<int>>("expectedStatus");

    QTest::newRow("204") << 204
                         << QStringList{"Failed to load stations", "Station not found", "Failed to load countries",
                                        "Failed to load genres", "Failed to get now playing info", "Unexpected error: "}
                         << std::optional<int>();
    const QStringList all404(6, "Resource not found.");
    QTest::newRow("404") << 404 << all404 << std::optional<int>(404);
    QTest::newRow("500") << 500 << QStringList(6, "Server error. Please try again later.") << std::optional<int>(500);
    QTest::newRow("503") << 503 << QStringList(6, "Server error: 503") << std::optional<int>(503);
    QTest::newRow("409 vote refusal body not read") << 409 << QStringList(6, "Server error: 409") << std::optional<int>(409);
    QTest::newRow("302 without location") << 302 << QStringList(6, "Server error: 302") << std::optional<int>(302);
}

void ApiServiceTest::statusClasses()
{
    QFETCH(int, status);
    QFETCH(QStringList, errors);
    QFETCH(std::optional<int>, expectedStatus);
    const QByteArray body = R"({"success":false,"error":"already voted","data":[]})";
    for (const QString &path : {Stations, Station7, Countries, Genres, NowPlaying7, Vote7})
        m_server->answer(path, status, "application/json", body);

    const QList<Outcome> outcomes{
            outcomeOf(QCoro::waitFor(m_api->getStations())),   outcomeOf(QCoro::waitFor(m_api->getStation(7))),
            outcomeOf(QCoro::waitFor(m_api->getCountries())),  outcomeOf(QCoro::waitFor(m_api->getGenres())),
            outcomeOf(QCoro::waitFor(m_api->getNowPlaying(7))), outcomeOf(QCoro::waitFor(m_api->voteForStation(7))),
    };
    for (int i = 0; i < outcomes.size(); ++i) {
        QVERIFY2(outcomes[i].error.startsWith(errors[i]), qPrintable(QString::number(i) + ": " + outcomes[i].error));
        // A non-200 2xx carries its status; the vote's unexpected error does not.
        const std::optional<int> want = status == 204 ? (i == 5 ? std::nullopt : std::optional<int>(204)) : expectedStatus;
        QCOMPARE(outcomes[i].status, want);
    }
    QVERIFY(!QCoro::waitFor(m_api->getStationById(7)).has_value());
}

void ApiServiceTest::contentTypes_data()
{
    QTest::addColumn<QByteArray>("contentType");
    QTest::addColumn<bool>("json");
    QTest::newRow("application/json") << QByteArray("application/json") << true;
    QTest::newRow("with charset") << QByteArray("application/json; charset=utf-8") << true;
    QTest::newRow("text/json") << QByteArray("text/json") << true;
    QTest::newRow("+json subtype") << QByteArray("application/vnd.tavuro.station+json") << true;
    QTest::newRow("upper case") << QByteArray("Application/JSON") << true;
    QTest::newRow("plain text") << QByteArray("text/plain") << false;
    QTest::newRow("html") << QByteArray("text/html") << false;
    QTest::newRow("none") << QByteArray() << false;
}

void ApiServiceTest::contentTypes()
{
    QFETCH(QByteArray, contentType);
    QFETCH(bool, json);
    const QByteArray station = R"({"data":{"id":7,"name":"Seven"}})";
    m_server->answer(Stations, 200, contentType, "[" + station + "]");
    m_server->answer(Station7, 200, contentType, station);
    m_server->answer(NowPlaying7, 200, contentType, R"({"data":{"track":"T"}})");
    LogCapture quiet;

    const auto list = QCoro::waitFor(m_api->getStations());
    const auto one = QCoro::waitFor(m_api->getStation(7));
    const auto nowPlaying = QCoro::waitFor(m_api->getNowPlaying(7));
    if (json) {
        // The wrapped object is no station: left out, not the whole list.
        QVERIFY(list.ok());
        QVERIFY(list.data->isEmpty());
        QCOMPARE(list.skipped, 1);
        QCOMPARE(one.data->stationName, "Seven");
        QCOMPARE(nowPlaying.data->title, "T");
    } else {
        // Plain text is no list, object or record; where a list belongs it is
        // an error the user can retry, not an empty catalogue.
        QVERIFY2(list.error->startsWith("Unexpected error: the answer is not JSON"), qPrintable(*list.error));
        QCOMPARE(list.statusCode, std::nullopt);
        QVERIFY(one.error->startsWith("Unexpected error: "));
        QCOMPARE(nowPlaying.error, "No metadata available");
        QCOMPARE(nowPlaying.statusCode, std::nullopt);
    }
}

void ApiServiceTest::malformedJsonIsNetworkError()
{
    for (const QString &path : {Stations, Station7, Countries, Genres, NowPlaying7, Vote7})
        m_server->answerJson(path, R"({"data": [ {"id": 1,)");
    const QList<Outcome> outcomes{
            outcomeOf(QCoro::waitFor(m_api->getStations())),   outcomeOf(QCoro::waitFor(m_api->getStation(7))),
            outcomeOf(QCoro::waitFor(m_api->getCountries())),  outcomeOf(QCoro::waitFor(m_api->getGenres())),
            outcomeOf(QCoro::waitFor(m_api->getNowPlaying(7))), outcomeOf(QCoro::waitFor(m_api->voteForStation(7))),
    };
    for (const Outcome &outcome : outcomes) {
        QVERIFY2(outcome.error.startsWith("Network error: "), qPrintable(outcome.error));
        QCOMPARE(outcome.status, std::nullopt);
    }
}

void ApiServiceTest::bodyOverBound()
{
    HttpLimits limits;
    limits.maxBodyBytes = 64 * 1024;
    ApiService api(ApiConfig(m_server->baseUrl()), limits);

    // Declared too large up front.
    m_server->answerJson(Stations, "[" + QByteArray(100 * 1024, ' ') + "]");
    const auto declared = QCoro::waitFor(api.getStations());
    QVERIFY2(declared.error->startsWith("Network error: "), qPrintable(*declared.error));

    // No length given: the bytes are counted as they arrive, and the answer
    // is cut off long before the server would stop.
    m_server->on(Countries, [](const HttpRequest &, HttpConnection *connection) {
        connection->beginStream(200, {{"Content-Type", "application/json"}});
        connection->write("[");
        auto *pump = new QTimer(connection);
        QObject::connect(pump, &QTimer::timeout, connection, [connection] { connection->write(QByteArray(16 * 1024, ' ')); });
        pump->start(10);
    });
    const auto counted = QCoro::waitFor(api.getCountries());
    QVERIFY2(counted.error->startsWith("Network error: "), qPrintable(*counted.error));

    // Just under the bound is fine.
    m_server->answerJson(Genres, "[" + QByteArray(60 * 1024, ' ') + "]");
    QVERIFY(QCoro::waitFor(api.getGenres()).ok());
}

void ApiServiceTest::wrongMemberTypes()
{
    m_server->answerJson(Stations, R"([{"id":1,"votes":"12"}])");
    m_server->answerJson(Station7, R"({"data":{"id":7,"tags":["a"]}})");
    m_server->answerJson(NowPlaying7, R"({"data":{"track":1}})");
    LogCapture log;

    const auto stations = QCoro::waitFor(m_api->getStations());
    QCOMPARE(stations.skipped, 1);
    QCOMPARE(log.linesStartingWith("[API] Skipping station "),
             QStringList{"[API] Skipping station 0 of the list: member \"votes\" must be an integer"});
    QCOMPARE(*QCoro::waitFor(m_api->getStation(7)).error, "Unexpected error: member \"tags\" must be text");
    const auto nowPlaying = QCoro::waitFor(m_api->getNowPlaying(7));
    QCOMPARE(*nowPlaying.error, "Unexpected error: member \"track\" must be text");
    QCOMPARE(nowPlaying.statusCode, std::nullopt);
    QCOMPARE(log.linesStartingWith("[API] getNowPlaying error: "),
             QStringList{"[API] getNowPlaying error: member \"track\" must be text"});
}

void ApiServiceTest::singleStationForms()
{
    m_server->answerJson(Station7, R"({"id":7,"name":"Bare"})");
    QCOMPARE(QCoro::waitFor(m_api->getStationById(7))->stationName, "Bare");
    m_server->answerJson(Station7, R"({"data":{"id":7,"name":"Wrapped"}})");
    QCOMPARE(QCoro::waitFor(m_api->getStationById(7))->stationName, "Wrapped");
    m_server->answerJson(Station7, R"({"data":[1]})");
    QVERIFY(QCoro::waitFor(m_api->getStation(7)).error->startsWith("Unexpected error: "));
}

void ApiServiceTest::nowPlaying_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result");
    QTest::newRow("record") << QByteArray(R"({"data":{"track":"T","artist":"A","icy_name":"I"}})") << "A - T";
    QTest::newRow("no data member") << QByteArray(R"({"track":"T"})") << "No metadata available";
    QTest::newRow("null data") << QByteArray(R"({"data":null})") << "No metadata available";
    QTest::newRow("bare null") << QByteArray("null") << "No metadata available";
    QTest::newRow("array") << QByteArray(R"([{"data":{}}])") << "No metadata available";
    QTest::newRow("data not an object") << QByteArray(R"({"data":"T"})") << "Unexpected error: member \"data\" must be an object";
}

void ApiServiceTest::nowPlaying()
{
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    m_server->answerJson(NowPlaying7, body);
    LogCapture log;
    const auto response = QCoro::waitFor(m_api->getNowPlaying(7));
    QCOMPARE(response.ok() ? response.data->nowPlayingText() : *response.error, result);
    if (response.ok()) {
        QCOMPARE(response.data->stationId, 7);
        QCOMPARE(log.linesStartingWith("[API] Now playing data: "),
                 QStringList{"[API] Now playing data: {artist: A, icy_name: I, track: T}"});
    } else {
        QCOMPARE(response.statusCode, std::nullopt);
    }
}

void ApiServiceTest::votes_data()
{
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QString>("result"); // "ok" or the error
    QTest::addColumn<std::optional<int>>("statusCode");
    QTest::newRow("accepted") << 200 << QByteArray(R"({"success":true,"data":{"votes":5}})") << "ok" << std::optional<int>(200);
    QTest::newRow("refused with text") << 200 << QByteArray(R"({"success":false,"error":"Already voted"})") << "Already voted"
                                       << std::optional<int>(200);
    QTest::newRow("refused without text") << 200 << QByteArray(R"({"success":false})") << "Failed to vote"
                                          << std::optional<int>(200);
    QTest::newRow("null error text") << 200 << QByteArray(R"({"success":false,"error":null})") << "Failed to vote"
                                     << std::optional<int>(200);
    QTest::newRow("success without data") << 200 << QByteArray(R"({"success":true})")
                                          << "Unexpected error: member \"data\" must be an object" << std::optional<int>();
    QTest::newRow("success as number 1") << 200 << QByteArray(R"({"success":1,"data":{}})") << "Failed to vote"
                                         << std::optional<int>(200);
    QTest::newRow("201 success is not a vote") << 201 << QByteArray(R"({"success":true,"data":{}})") << "Failed to vote"
                                               << std::optional<int>(201);
    QTest::newRow("numeric error text") << 200 << QByteArray(R"({"success":false,"error":3})")
                                        << "Unexpected error: member \"error\" must be text" << std::optional<int>();
    QTest::newRow("array body") << 200 << QByteArray("[]") << "Unexpected error: vote answer must be a JSON object"
                                << std::optional<int>();
}

void ApiServiceTest::votes()
{
    QFETCH(int, status);
    QFETCH(QByteArray, body);
    QFETCH(QString, result);
    QFETCH(std::optional<int>, statusCode);
    m_server->answerJson(Vote7, body, status);
    const auto response = QCoro::waitFor(m_api->voteForStation(7));
    QCOMPARE(response.ok() ? QStringLiteral("ok") : *response.error, result);
    QCOMPARE(response.statusCode, statusCode);
    QCOMPARE(m_server->requests().last().method, "POST");
}

void ApiServiceTest::networkDown()
{
    QTcpServer probe;
    QVERIFY(probe.listen(QHostAddress::LocalHost));
    const QString closed = QStringLiteral("http://127.0.0.1:%1").arg(probe.serverPort());
    probe.close();
    ApiService api{ApiConfig(closed)};
    const QString text = QStringLiteral("Cannot connect to server. Please check if the server is running.");

    const QList<Outcome> outcomes{
            outcomeOf(QCoro::waitFor(api.getStations())),   outcomeOf(QCoro::waitFor(api.getStation(7))),
            outcomeOf(QCoro::waitFor(api.getCountries())),  outcomeOf(QCoro::waitFor(api.getGenres())),
            outcomeOf(QCoro::waitFor(api.getNowPlaying(7))), outcomeOf(QCoro::waitFor(api.voteForStation(7))),
    };
    for (const Outcome &outcome : outcomes) {
        QCOMPARE(outcome.error, text);
        QCOMPARE(outcome.status, std::nullopt);
    }
    QVERIFY(!QCoro::waitFor(api.getStationById(7)).has_value());
    QCoro::waitFor(api.recordStationClick(7)); // completes, nothing to see
}

void ApiServiceTest::closedClientSendsNothing()
{
    m_server->answerJson(Stations, TwoStations, 200);
    m_server->answer(Station7, 200, "application/json", R"({"id":7})", 200);
    auto inFlight = m_api->getStation(7);
    m_api->dispose();
    QCOMPARE(QCoro::waitFor(m_api->getStations()).error,
             "Cannot connect to server. Please check if the server is running.");
    // A request already under way still completes.
    QVERIFY(QCoro::waitFor(inFlight).ok());
    QCOMPARE(m_server->requests().size(), 1);
}

void ApiServiceTest::connectTimeout()
{
    UnansweredPort port;
    HttpLimits limits;
    limits.connectTimeout = 300ms;
    limits.receiveTimeout = 10s;
    ApiService api(ApiConfig(port.baseUrl()), limits);
    QElapsedTimer clock;
    clock.start();
    const auto response = QCoro::waitFor(api.getStations());
    QCOMPARE(*response.error, "Connection timeout. Please check your internet connection.");
    QCOMPARE(response.statusCode, std::nullopt);
    QVERIFY(clock.elapsed() < 5000);
}

void ApiServiceTest::endlessBodiesAreCutWhereTheyArrive_data()
{
    HostileServer::addEndlessRows();
}

void ApiServiceTest::endlessBodiesAreCutWhereTheyArrive()
{
    QFETCH(HostileServer::Mode, mode);
    HostileServer hostile(mode, "application/json");
    ApiService api{ApiConfig(hostile.baseUrl())}; // the app's own 8 MiB cap
    LogCapture quiet;

    const qint64 before = ProcessMemory::resetPeak();
    const auto cut = QCoro::waitFor(api.getStations());
    const qint64 growth = ProcessMemory::peak() - before;

    QCOMPARE(*cut.error, "Network error: Response larger than 8388608 bytes");
    std::fprintf(stderr, "peak memory growth %.1f MB, %.1f MB sent\n", growth / 1e6, hostile.bytesSent() / 1e6);
    QVERIFY2(growth < 64 * 1024 * 1024, qPrintable(QString::number(growth)));
    // Cut within the cap plus what the socket buffers hold, not hundreds of MB on.
    QVERIFY2(hostile.bytesSent() < 24 * 1024 * 1024, qPrintable(QString::number(hostile.bytesSent())));
}

void ApiServiceTest::trickleEndsAtTheDeadline()
{
    HostileServer hostile(HostileServer::Mode::Trickle, "application/json", 100ms);
    HttpLimits limits;
    limits.deadline = 1500ms; // each byte comes well within the receive time-out
    ApiService api(ApiConfig(hostile.baseUrl()), limits);
    LogCapture log;

    QElapsedTimer clock;
    clock.start();
    const auto trickled = QCoro::waitFor(api.getStations());
    QCOMPARE(*trickled.error, "Server took too long to respond.");
    QCOMPARE(trickled.statusCode, std::nullopt);
    QVERIFY2(clock.elapsed() < 5000, qPrintable(QString::number(clock.elapsed())));
    QVERIFY(hostile.bytesSent() > 3);
}

void ApiServiceTest::receiveTimeout()
{
    HttpLimits limits;
    limits.connectTimeout = 10s;
    limits.receiveTimeout = 300ms;
    ApiService api(ApiConfig(m_server->baseUrl()), limits);
    m_server->stall(Stations);
    const auto stalled = QCoro::waitFor(api.getStations());
    QCOMPARE(*stalled.error, "Server took too long to respond.");
    QCOMPARE(stalled.statusCode, std::nullopt);

    // A slow answer that keeps sending data is not a time-out.
    m_server->on(Genres, [](const HttpRequest &, HttpConnection *connection) {
        connection->beginStream(200, {{"Content-Type", "application/json"}});
        QPointer<HttpConnection> target(connection);
        for (int i = 1; i <= 5; ++i)
            QTimer::singleShot(i * 150, [target, i] {
                if (target)
                    target->write(i == 1 ? "[" : i == 5 ? "]" : " ");
                if (target && i == 5)
                    target->close();
            });
    });
    QVERIFY(QCoro::waitFor(api.getGenres()).ok());
}

void ApiServiceTest::redirectChains_data()
{
    QTest::addColumn<int>("hops");
    QTest::addColumn<bool>("ok");
    QTest::newRow("5 redirects are followed") << 5 << true;
    QTest::newRow("6 redirects are too many") << 6 << false;
}

void ApiServiceTest::redirectChains()
{
    QFETCH(int, hops);
    QFETCH(bool, ok);
    // /api/radio/stations -> /hop/1 -> ... -> /hop/N = the list
    auto hopPath = [](int i) { return QStringLiteral("/hop/%1").arg(i); };
    for (int i = 0; i < hops; ++i) {
        const QString from = i == 0 ? Stations : hopPath(i);
        const QByteArray to = (m_server->baseUrl() + hopPath(i + 1)).toUtf8();
        m_server->on(from, [to](const HttpRequest &, HttpConnection *c) { c->respond(302, {}, {}, {{"Location", to}}); });
    }
    m_server->answerJson(hopPath(hops), TwoStations);
    const auto response = QCoro::waitFor(m_api->getStations());
    if (ok) {
        QVERIFY(response.ok());
        QCOMPARE(response.data->size(), 2);
    } else {
        QVERIFY2(response.error->startsWith("Network error: "), qPrintable(*response.error));
        QCOMPARE(response.statusCode, std::nullopt);
    }
}

void ApiServiceTest::tls()
{
    QTemporaryDir dir;
    QProcess openssl;
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-days", "2", "-subj", "/CN=127.0.0.1",
                              "-addext", "subjectAltName=IP:127.0.0.1", "-keyout", dir.filePath("key.pem"), "-out",
                              dir.filePath("cert.pem")});
    QVERIFY(openssl.waitForFinished(30000));
    QCOMPARE(openssl.exitCode(), 0);
    QFile certFile(dir.filePath("cert.pem"));
    QFile keyFile(dir.filePath("key.pem"));
    QVERIFY(certFile.open(QIODevice::ReadOnly) && keyFile.open(QIODevice::ReadOnly));
    const QSslCertificate cert(&certFile, QSsl::Pem);
    const QSslKey key(&keyFile, QSsl::Rsa, QSsl::Pem);

    QSslConfiguration serverTls = QSslConfiguration::defaultConfiguration();
    serverTls.setLocalCertificate(cert);
    serverTls.setPrivateKey(key);
    serverTls.setPeerVerifyMode(QSslSocket::VerifyNone);
    HttpServer https([&](const HttpRequest &request, HttpConnection *c) {
        if (request.path == Stations)
            c->respond(302, {}, {}, {{"Location", (m_server->baseUrl() + "/plain").toUtf8()}});
        else
            c->respond(200, "application/json", R"({"data":{"id":7,"name":"Secure"}})");
    });
    https.useTls(serverTls);
    QVERIFY(https.listen());
    m_server->answerJson("/plain", TwoStations);

    // An unknown certificate is never accepted.
    ApiService api{ApiConfig(https.baseUrl())};
    const auto untrusted = QCoro::waitFor(api.getStation(7));
    QVERIFY2(untrusted.error->startsWith("Network error: "), qPrintable(*untrusted.error));

    // Trusted, the same server answers; its redirect down to http is refused.
    QSslConfiguration trusting = QSslConfiguration::defaultConfiguration();
    const QSslConfiguration original = trusting;
    trusting.addCaCertificate(cert);
    QSslConfiguration::setDefaultConfiguration(trusting);
    ApiService trustingApi{ApiConfig(https.baseUrl())};
    const auto station = QCoro::waitFor(trustingApi.getStation(7));
    const auto downgraded = QCoro::waitFor(trustingApi.getStations());
    QSslConfiguration::setDefaultConfiguration(original);
    QCOMPARE(station.data->stationName, "Secure");
    QVERIFY2(downgraded.error->startsWith("Network error: "), qPrintable(*downgraded.error));
    QVERIFY(m_server->requests().isEmpty());
}

void ApiServiceTest::logsHeadersNeverBodies()
{
    // A now-playing record with a large inline picture logs a line, not the picture.
    const QByteArray picture = "data:image/png;base64," + QByteArray(270'000, 'A');
    m_server->answerJson(NowPlaying7, R"({"data":{"track":"T","artwork":")" + picture + R"("}})");
    {
        LogCapture log;
        QVERIFY(QCoro::waitFor(m_api->getNowPlaying(7)).ok());
        const QStringList data = log.linesStartingWith("[API] Now playing data: ");
        QCOMPARE(data, QStringList{"[API] Now playing data: {artwork: data:image/png;… (270022 bytes), track: T}"});
        for (const QString &line : log.lines())
            QVERIFY2(line.size() < 2100, qPrintable(line.left(200)));
    }

    m_server->on(Stations, [](const HttpRequest &, HttpConnection *c) {
        c->respond(200, "application/json", R"([{"id":1,"name":"SecretBodyText"}])", {{"X-Trace", "abc123"}});
    });
    LogCapture log;
    QVERIFY(QCoro::waitFor(m_api->getStations()).ok());
    const QString all = log.lines().join('\n');
    QVERIFY(log.lines().size() > 3);
    for (const QString &line : log.lines())
        QVERIFY2(line.startsWith("[API] "), qPrintable(line));
    QVERIFY(all.contains("GET " + m_server->baseUrl() + "/api/radio/stations?page=1&limit=50"));
    QVERIFY(all.contains("Accept: application/json"));
    QVERIFY(all.contains("X-Trace: abc123"));
    QVERIFY(all.contains("<-- 200 OK"));
    QVERIFY(!all.contains("SecretBodyText"));
}

void ApiServiceTest::loggedRecordsAreBrief_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("logged");
    QTest::newRow("short text as it is") << "{track: T}" << "{track: T}";
    QTest::newRow("inline artwork as type and size")
            << "{artwork: data:image/png;base64,iVBORw0KGgo=, track: T}" << "{artwork: data:image/png;… (34 bytes), track: T}";
    QTest::newRow("two addresses, one quoted")
            << R"x(["data:image/jpeg;base64,AAAA" 'data:,x'])x" << R"x(["data:image/jpeg;… (27 bytes)" 'data:;… (7 bytes)'])x";
    QTest::newRow("long text cut with its size") << QString(1000, 'x') << QString(300, 'x') + "… (1000 characters)";
    QTest::newRow("a stream's password") << "Playing: http://user:secret@radio.example:8000/live (attempt 1)"
                                         << "Playing: http://***@radio.example:8000/live (attempt 1)";
    QTest::newRow("a user name alone, and an @ in the path") << "https://me@a.example/x@y rtsp://u:p@b.example"
                                                             << "https://***@a.example/x@y rtsp://***@b.example";
}

void ApiServiceTest::loggedRecordsAreBrief()
{
    QFETCH(QString, text);
    QFETCH(QString, logged);
    QCOMPARE(LogText::brief(text), logged);
}

QTEST_GUILESS_MAIN(ApiServiceTest)
#include "tst_apiservice.moc"
