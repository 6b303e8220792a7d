// The power request behind "Keep the computer awake while playing", against
// fakes of the four calls: what Windows is asked as a station plays, pauses
// and the program ends, and what a refused request leaves. The real calls
// are the ones the table defaults to.
#include "desktop/keepawake.h"
#include "desktop/windows/powerrequestinhibitor.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// The fakes only compare this value and never dereference it, so a call made with another handle
// shows up in the recorded text.
const HANDLE FakeRequest = reinterpret_cast<HANDLE>(0x4a11);

// The record that one test row checks. The API table holds plain function pointers, which carry no
// state of their own, so the fakes reach this through the global pointer below.
struct Fake
{
    QStringList calls;
    bool refuseCreate = false;
    bool refuseSet = false;
};
// Null except between init() and cleanup(). The fakes use it unchecked, so an inhibitor has to be
// destroyed before its test function ends.
Fake *fake = nullptr;

HANDLE WINAPI fakeCreate(PREASON_CONTEXT context)
{
    // The reason is a union member that holds a string only under the simple-string flag, so the
    // text is read only after both fields have been checked.
    const bool simple = context && context->Version == POWER_REQUEST_CONTEXT_VERSION
        && context->Flags == POWER_REQUEST_CONTEXT_SIMPLE_STRING;
    fake->calls << (simple ? "create " + QString::fromWCharArray(context->Reason.SimpleReasonString)
                           : QStringLiteral("create with a malformed context"));
    // PowerCreateRequest signals failure with INVALID_HANDLE_VALUE, not null. The last error set
    // here is code 5, which the expected message quotes.
    if (fake->refuseCreate) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    return FakeRequest;
}

QString typeName(HANDLE request, POWER_REQUEST_TYPE type)
{
    const QString which = type == PowerRequestSystemRequired ? "system"
        : type == PowerRequestDisplayRequired                ? "display"
                                                             : "other";
    return request == FakeRequest ? which : which + " on another handle";
}

BOOL WINAPI fakeSet(HANDLE request, POWER_REQUEST_TYPE type)
{
    fake->calls << "set " + typeName(request, type);
    // The refused call is already in the list by now, so a test sees the attempt as well as the
    // failure. ERROR_INVALID_PARAMETER is the 87 in the expected message.
    if (fake->refuseSet) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    return TRUE;
}

BOOL WINAPI fakeClear(HANDLE request, POWER_REQUEST_TYPE type)
{
    fake->calls << "clear " + typeName(request, type);
    return TRUE;
}

BOOL WINAPI fakeClose(HANDLE request)
{
    fake->calls << (request == FakeRequest ? "close" : "close another handle");
    return TRUE;
}

// The members are filled by position: create, set, clear, close.
const PowerRequestInhibitor::Api FakeApi{&fakeCreate, &fakeSet, &fakeClear, &fakeClose};

} // namespace

class PowerRequestTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs init() and cleanup() around every data row, so no row sees the calls or
    // refusals of another.
    void init() { fake = new Fake; }
    void cleanup() { delete std::exchange(fake, nullptr); }
    void followsPlaying_data();
    void followsPlaying();
    void refusalsAreReported_data();
    void refusalsAreReported();
    void theSystemsOwnCallsAreTheDefault();
};

void PowerRequestTest::followsPlaying_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("calls");

    const QString create = QStringLiteral("create ") + QString::fromUtf8(KeepAwake::Reason);
    QTest::newRow("play, pause, exit") << QStringList{"play", "pause", "exit"}
                                       << QStringList{create, "set system", "clear system", "close"};
    // One create serves two set and clear pairs: a pause clears the request but keeps its handle,
    // which is closed only at exit.
    QTest::newRow("play again reuses the request") << QStringList{"play", "pause", "play",
        "exit"} << QStringList{create, "set system", "clear system", "set system", "clear system", "close"};
    QTest::newRow("exit while playing") << QStringList{"play", "exit"}
                                        << QStringList{create, "set system", "clear system", "close"};
    QTest::newRow("setting off: never asked") << QStringList{"off", "play", "exit"} << QStringList{};
}

void PowerRequestTest::followsPlaying()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, calls);
    auto awake = std::make_unique<KeepAwake>(std::make_unique<PowerRequestInhibitor>(FakeApi));
    for (const QString &step : steps) {
        // Step names are matched here by hand, and whatever is not play, pause or off counts as
        // exit, so a misspelt step would destroy the object.
        if (step == "play" || step == "pause")
            awake->setPlaying(step == "play");
        else if (step == "off")
            awake->setEnabled(false);
        else
            awake.reset(); // the exit path: the inhibitor goes with it
    }
    // Comparing the whole list also pins the order and catches extra calls, such as a second
    // create.
    QCOMPARE(fake->calls, calls);
}

void PowerRequestTest::refusalsAreReported_data()
{
    QTest::addColumn<bool>("refuseCreate");
    QTest::addColumn<QString>("error");
    QTest::newRow("no request") << true << "PowerCreateRequest failed (error 5)";
    QTest::newRow("request not set") << false << "PowerSetRequest failed (error 87)";
}

void PowerRequestTest::refusalsAreReported()
{
    QFETCH(bool, refuseCreate);
    QFETCH(QString, error);
    fake->refuseCreate = refuseCreate;
    // Exactly one call is refused per row: true fails the create, false lets it pass and fails the
    // set.
    fake->refuseSet = !refuseCreate;
    {
        // The inner block destroys the inhibitor before the final checks, so a close made by its
        // destructor is already recorded.
        PowerRequestInhibitor inhibitor(FakeApi);
        QSignalSpy failed(&inhibitor, &SleepInhibitor::failed);
        inhibitor.hold("Playing");
        QCOMPARE(failed.size(), 1);
        QCOMPARE(failed[0][0].toString(), error);
        QVERIFY(!inhibitor.isHeld());
        inhibitor.release();
    }
    // Nothing cleared that was never set; a request made is still closed.
    QVERIFY(!fake->calls.contains("clear system"));
    // With the create refused there is no handle, so no close is expected. With only the set
    // refused, the handle exists and must be closed.
    QCOMPARE(fake->calls.contains("close"), !refuseCreate);
}

void PowerRequestTest::theSystemsOwnCallsAreTheDefault()
{
    // Only addresses are compared, so the test makes no real power request.
    const PowerRequestInhibitor::Api api = PowerRequestInhibitor::systemApi();
    QVERIFY(api.createRequest == &PowerCreateRequest);
    QVERIFY(api.setRequest == &PowerSetRequest);
    QVERIFY(api.clearRequest == &PowerClearRequest);
    QVERIFY(api.closeHandle == &CloseHandle);
}

QTEST_GUILESS_MAIN(PowerRequestTest)
#include "tst_powerrequest.moc"
