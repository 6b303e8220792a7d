/*
 * Runs the paged station list against a scripted HTTP server whose catalogue can be slow, failing,
 * partly malformed or hidden behind a sign-in page. Each test sets the shared catalogue, calls the
 * notifier and then compares its state with the requests the server recorded. Names served for a
 * station carry the sort, filters and page of their request, so a test can tell which answer a row
 * came from. The last test follows the same notifier with the list model and watches the signals a
 * view would get. Everything is built anew before each test, so no setting of the catalogue
 * carries over.
 */
#include "browsing/stationlistmodel.h"
#include "browsing/stationsnotifier.h"
#include "scriptedserver.h"

#include <QAbstractItemModelTester>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest>

namespace {

// A catalogue of `total` stations for every choice of sort and filters; each
// station's name tells which choice and page it was served for.
struct Catalogue
{
    int total = 120;
    int delayMs = 0;
    bool failing = false;
    // Counted from zero, unlike the ids; -1 matches no station.
    int malformed = -1; // the station served with an id beyond 64 bits
    bool portal = false; // a sign-in page instead of the list
};

// Pages count from 1. With 120 stations, page 3 starts at index 100 and holds ids 101 to 120; a
// page past the end comes out as an empty list. A parameter missing from the request is an empty
// part of the name, so the default choice on page 2 reads "// p2".
QByteArray page(const HttpRequest &request, const Catalogue &catalogue)
{
    const int number = request.query.queryItemValue("page").toInt();
    const QString choice = request.query.queryItemValue("sort") + "/" + request.query.queryItemValue("genre") + "/"
        + request.query.queryItemValue("country");
    QByteArray json = "[";
    const int first = (number - 1) * StationsNotifier::PageSize;
    for (int i = first; i < std::min(first + StationsNotifier::PageSize, catalogue.total); ++i) {
        // Anything beyond the opening bracket means a station is already there, so the comma goes
        // before each station but the first.
        if (json.size() > 1)
            json += ',';
        const QString id = i == catalogue.malformed ? QStringLiteral("18446744073709551616") : QString::number(i + 1);
        json += QStringLiteral(R"({"id":%1,"name":"%2 p%3","url":"u"})").arg(id, choice).arg(number).toUtf8();
    }
    return json + "]";
}

} // namespace

class StationsNotifierTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void pagesUntilAShortOne_data();
    void pagesUntilAShortOne();
    void refreshKeepsOldListUntilFirstPage();
    void failedRefreshKeepsPagingWhereItWas();
    void sortEmptiesAtOnceThenLoadsFirstPage();
    void clearingOneFilterKeepsTheOthers();
    void nextChangeClearsError();
    void clearFiltersReturnsBeforeReload();
    void choiceDuringLoadEndsOnFirstPageOfNewChoice();
    void modelInsertsPagesAndNeverResetsOnAppend();
    void signInPageIsAnErrorNotAnEmptyList();
    void malformedStationLeavesTheRestOfItsPage();

private:
    // The queries in the order the server got them, so first() and last() are the oldest and the
    // newest request.
    [[nodiscard]] QList<QUrlQuery> queries() const;

    Catalogue m_catalogue;
    // Members are destroyed from the last to the first: the notifier goes before the service it
    // points to, and the service before the server it calls.
    std::unique_ptr<ScriptedServer> m_server;
    std::unique_ptr<ApiService> m_api;
    std::unique_ptr<StationsNotifier> m_notifier;
};

void StationsNotifierTest::init()
{
    m_catalogue = {};
    m_server = std::make_unique<ScriptedServer>();
    // What to answer is settled when the request arrives; only the sending is delayed. A test can
    // thus change the catalogue while a request is under way without altering that request's
    // answer.
    m_server->on("/api/radio/stations", [this](const HttpRequest &request, HttpConnection *connection) {
        // The connection may be closed and deleted before the timer fires; the guarded pointer is
        // then null and nothing is sent.
        QPointer<HttpConnection> target(connection);
        const bool failing = m_catalogue.failing;
        const bool portal = m_catalogue.portal;
        const QByteArray body = page(request, m_catalogue);
        QTimer::singleShot(m_catalogue.delayMs, [target, failing, portal, body] {
            if (target && failing)
                target->respond(503, "application/json", R"({"error":"down"})");
            else if (target && portal)
                target->respond(200, "text/html", "<html><body>Sign in to use this Wi-Fi</body></html>");
            else if (target)
                target->respond(200, "application/json", body);
        });
    });
    m_api = std::make_unique<ApiService>(ApiConfig(m_server->baseUrl()));
    m_notifier = std::make_unique<StationsNotifier>(m_api.get());
}

QList<QUrlQuery> StationsNotifierTest::queries() const
{
    QList<QUrlQuery> all;
    for (const HttpRequest &request : m_server->requests())
        all.append(request.query);
    return all;
}

void StationsNotifierTest::pagesUntilAShortOne_data()
{
    QTest::addColumn<int>("total");
    QTest::addColumn<QList<bool>>("hasMoreAfterEachPage");
    QTest::addColumn<int>("pageAfter");
    // A full page cannot tell that it was the last, so 50 stations take a second, empty page to
    // end the list. The page number ends at 3 because it names the page to ask for next.
    QTest::newRow("exactly one full page") << 50 << QList<bool>{true, false} << 3;
    QTest::newRow("49") << 49 << QList<bool>{false} << 2;
    // Pages of 50, 50 and 20: the short third one ends the list and leaves the number at 4.
    QTest::newRow("two and a bit") << 120 << QList<bool>{true, true, false} << 4;
}

void StationsNotifierTest::pagesUntilAShortOne()
{
    QFETCH(int, total);
    QFETCH(QList<bool>, hasMoreAfterEachPage);
    QFETCH(int, pageAfter);
    m_catalogue.total = total;
    for (const bool hasMore : hasMoreAfterEachPage) {
        QCoro::waitFor(m_notifier->loadStations());
        QCOMPARE(m_notifier->state().hasMore, hasMore);
        // Scripts are told how many stations there are, without the list,
        // so that their copies of the state never hold the catalogue.
        const auto shown = m_notifier->property("state").value<StationsState>();
        QCOMPARE(shown.count(), m_notifier->state().count());
        QVERIFY(shown.stations.isEmpty());
    }
    QCOMPARE(m_notifier->state().count(), total);
    QCOMPARE(m_notifier->state().currentPage, pageAfter);
    QCOMPARE(queries().first().queryItemValue("page"), "1");

    // Nothing more to load by scrolling; a refresh still loads page 1.
    QCoro::waitFor(m_notifier->loadStations());
    // One request for each page and none for the extra call, which finds hasMore false.
    QCOMPARE(m_server->requests().size(), hasMoreAfterEachPage.size());
    QCoro::waitFor(m_notifier->refresh());
    QCOMPARE(queries().last().queryItemValue("page"), "1");
    // The refresh replaces the list with page 1 alone: 50 of 120 stations, or all 49.
    QCOMPARE(m_notifier->state().count(), std::min(total, 50));
}

void StationsNotifierTest::signInPageIsAnErrorNotAnEmptyList()
{
    // The sign-in page comes with status 200, so only its content shows that it is not the
    // catalogue.
    m_catalogue.portal = true;
    QCoro::waitFor(m_notifier->loadStations());
    const StationsState &state = m_notifier->state();
    QVERIFY(state.stations.isEmpty());
    QVERIFY(!state.isLoading);
    QVERIFY2(state.error.value_or(QString()).startsWith("Unexpected error: the answer is not JSON"),
             qPrintable(state.error.value_or("<none>")));

    // Retry once the network lets the catalogue through.
    m_catalogue.portal = false;
    QCoro::waitFor(m_notifier->refresh());
    QCOMPARE(m_notifier->state().count(), 50);
    QVERIFY(!m_notifier->state().error);
}

void StationsNotifierTest::malformedStationLeavesTheRestOfItsPage()
{
    // Index 7 is the eighth station. It is dropped alone, which leaves 49 of the 50 served.
    m_catalogue.malformed = 7;
    QCoro::waitFor(m_notifier->loadStations());
    QCOMPARE(m_notifier->state().count(), 49);
    QVERIFY(!m_notifier->state().error);
    // The page was full as served, so scrolling on asks for the next one.
    QVERIFY(m_notifier->state().hasMore);
    // Whether there is more is judged by what was served, not by what was kept. Judged by the 49
    // kept stations, the list would end here; instead page 2 adds 50 and makes 99.
    QCoro::waitFor(m_notifier->loadStations());
    QCOMPARE(queries().last().queryItemValue("page"), "2");
    QCOMPARE(m_notifier->state().count(), 99);
}

void StationsNotifierTest::refreshKeepsOldListUntilFirstPage()
{
    QCoro::waitFor(m_notifier->loadStations());
    QCoro::waitFor(m_notifier->loadStations());
    QCOMPARE(m_notifier->state().count(), 100);
    // Slows the answer so that the state can be looked at while the refresh is still running.
    m_catalogue.delayMs = 100;
    auto refreshing = m_notifier->refresh();
    // The call runs up to its first wait before it returns, so the loading flag is already set
    // here.
    QVERIFY(m_notifier->state().isLoading);
    QCOMPARE(m_notifier->state().count(), 100);
    QCoro::waitFor(std::move(refreshing));
    QCOMPARE(m_notifier->state().count(), 50);
    // Paging starts over with the new list: it stood at 3 after two pages and now names page 2.
    QCOMPARE(m_notifier->state().currentPage, 2);
}

void StationsNotifierTest::failedRefreshKeepsPagingWhereItWas()
{
    QCoro::waitFor(m_notifier->loadStations());
    QCoro::waitFor(m_notifier->loadStations());
    m_catalogue.failing = true;
    // The failure must leave both the 100 stations and the page number alone; only the error is
    // added.
    QCoro::waitFor(m_notifier->refresh());
    QCOMPARE(m_notifier->state().count(), 100);
    QVERIFY(m_notifier->state().hasError());
    QVERIFY(!m_notifier->state().isLoading);

    // Scrolling on asks for the page after the kept ones, not page 1 again.
    m_catalogue.failing = false;
    QCoro::waitFor(m_notifier->loadStations());
    QCOMPARE(queries().last().queryItemValue("page"), "3");
    // Page 3 brings the last 20. Had the failed refresh set paging back to page 1, the first
    // stations would now be in the list twice.
    QCOMPARE(m_notifier->state().count(), 120);
    QCOMPARE(m_notifier->state().stations.last().id(), 120);
}

void StationsNotifierTest::sortEmptiesAtOnceThenLoadsFirstPage()
{
    QCoro::waitFor(m_notifier->loadStations());
    m_catalogue.delayMs = 50;
    // Unlike a refresh, a new order empties the list before any answer, because the old rows do
    // not belong to the new choice.
    auto sorting = m_notifier->setSort(QStringLiteral("votes"));
    QCOMPARE(m_notifier->state().count(), 0);
    QCOMPARE(m_notifier->state().sortBy, QString("votes"));
    QCoro::waitFor(std::move(sorting));
    QCOMPARE(queries().last().queryItemValue("sort"), "votes");
    QCOMPARE(queries().last().queryItemValue("page"), "1");
    QCOMPARE(m_notifier->state().count(), 50);

    // No sort means that the parameter is left out of the request, not sent empty.
    QCoro::waitFor(m_notifier->setSort(std::nullopt));
    QVERIFY(!queries().last().hasQueryItem("sort"));
}

// Each setter reloads with all choices made so far. Passing nothing for the genre takes only that
// one back, so the last request still names the country and the sort.
void StationsNotifierTest::clearingOneFilterKeepsTheOthers()
{
    QCoro::waitFor(m_notifier->setSort(QStringLiteral("name")));
    QCoro::waitFor(m_notifier->setCountry(QStringLiteral("Croatia")));
    QCoro::waitFor(m_notifier->setGenre(QStringLiteral("jazz")));
    QCoro::waitFor(m_notifier->setGenre(std::nullopt));
    const QUrlQuery last = queries().last();
    QVERIFY(!last.hasQueryItem("genre"));
    QCOMPARE(last.queryItemValue("country"), "Croatia");
    QCOMPARE(last.queryItemValue("sort"), "name");
}

void StationsNotifierTest::nextChangeClearsError()
{
    m_catalogue.failing = true;
    QCoro::waitFor(m_notifier->loadStations());
    QCOMPARE(m_notifier->state().error, QString("Server error: 503"));
    // A failed page does not count as loaded, so the next try asks for page 1 again.
    QCOMPARE(m_notifier->state().currentPage, 1);
    m_catalogue.delayMs = 50;
    // The error goes as soon as the next load starts. The delay keeps the answer away while this
    // is checked, since the server is still failing and will bring the error back.
    auto retry = m_notifier->loadStations();
    QVERIFY(!m_notifier->state().hasError());
    QCoro::waitFor(std::move(retry));
}

void StationsNotifierTest::clearFiltersReturnsBeforeReload()
{
    QCoro::waitFor(m_notifier->setGenre(QStringLiteral("jazz")));
    // Choosing the genre has already loaded page 1, so this adds page 2 and moves the page number
    // on, which gives the clearing something to set back.
    QCoro::waitFor(m_notifier->loadStations());
    m_catalogue.delayMs = 50;
    // Gives no task to wait for, so the checks that follow see the emptied state and the reload is
    // polled for afterwards.
    m_notifier->clearFilters();
    const StationsState s = m_notifier->state();
    QCOMPARE(s.count(), 0);
    QVERIFY(!s.selectedGenre && !s.selectedCountry && !s.sortBy);
    QCOMPARE(s.currentPage, 1);
    QVERIFY(s.hasMore);
    QTRY_COMPARE(m_notifier->state().count(), 50);
    QVERIFY(!queries().last().hasQueryItem("genre"));
}

void StationsNotifierTest::choiceDuringLoadEndsOnFirstPageOfNewChoice()
{
    QCoro::waitFor(m_notifier->loadStations());
    m_catalogue.delayMs = 150;
    // Scrolling starts page 2 under the default order; the user picks a sort
    // and a genre while it is on its way.
    auto paging = m_notifier->loadStations();
    auto sorting = m_notifier->setSort(QStringLiteral("votes"));
    auto genre = m_notifier->setGenre(QStringLiteral("jazz"));
    // The newest task is waited for first, then the older ones, so every call has ended before the
    // state is judged.
    QCoro::waitFor(std::move(genre));
    QCoro::waitFor(std::move(sorting));
    QCoro::waitFor(std::move(paging));
    // Longer than the server's delay of 150 ms, so an answer still on its way would have arrived
    // and shown itself in the list.
    QTest::qWait(200);
    const StationsState s = m_notifier->state();
    QVERIFY(!s.isLoading);
    QCOMPARE(s.count(), 50);
    // Both ends of the list must come from page 1 of votes and jazz. A late page 2 in the default
    // order would make 100 rows and end on a row named "// p2".
    QCOMPARE(s.stations.first().name(), "votes/jazz/ p1");
    QCOMPARE(s.stations.last().name(), "votes/jazz/ p1");
    QCOMPARE(s.currentPage, 2);
}

void StationsNotifierTest::modelInsertsPagesAndNeverResetsOnAppend()
{
    StationListModel model;
    // Checks the model's own consistency at every signal and reports what it finds as a failure of
    // this test.
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.follow(m_notifier.get());
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);

    QCoro::waitFor(m_notifier->loadStations());
    QCoro::waitFor(m_notifier->loadStations());
    QCOMPARE(model.rowCount(), 100);
    QCOMPARE(inserted.size(), 2);
    // The signal's arguments are the parent, the first row and the last row, so the second page
    // has to arrive as rows 50 to 99.
    QCOMPARE(inserted.last().at(1).toInt(), 50);
    QCOMPARE(inserted.last().at(2).toInt(), 99);
    QCOMPARE(reset.size(), 0);
    const QModelIndex row = model.index(60);
    // Row 60 lies in the second page, and ids are one more than the row.
    QCOMPARE(model.data(row, StationListModel::StationIdRole).toLongLong(), 61);
    QCOMPARE(model.data(row, StationListModel::StationRole).value<RadioStation>().name(), "// p2");

    // A refresh replaces the list; a sort change empties it first.
    QCoro::waitFor(m_notifier->refresh());
    QCOMPARE(model.rowCount(), 50);
    QCoro::waitFor(m_notifier->setSort(QStringLiteral("name")));
    QCOMPARE(model.rowCount(), 50);
    // The name shows that the rows come from the new order; the count of 50 alone would be the
    // same for the old list.
    QCOMPARE(model.stationAt(0).name(), "name// p1");
}

QTEST_GUILESS_MAIN(StationsNotifierTest)
#include "tst_stationsnotifier.moc"
