// One running copy per user over the named pipe \\.\pipe\tav_radio_player_instance:
// two processes of this test program play the first and the later start.
// Letting the first copy come forward is watched through fakes of its calls.
#include "desktop/foreground.h"
#include "desktop/linkplace.h"
#include "desktop/singleinstance.h"
#include "desktop/windows/foregroundcalls.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>
#include <QTextStream>

#include <windows.h>

namespace {

// This program as another start: "--later ARGS..." hands ARGS over and exits
// 0 when a first copy took them; "--first" listens and prints what it is handed.
int runAs(const QStringList &arguments, QCoreApplication &app)
{
    // "--connect NAME": a window's process on the link, which waits until
    // it is told to go.
    if (arguments.value(1) == QLatin1String("--connect")) {
        QLocalSocket socket;
        socket.connectToServer(arguments.value(2));
        if (!socket.waitForConnected(10000))
            return 3;
        socket.waitForDisconnected(30000);
        return 0;
    }
    if (arguments.value(1) == QLatin1String("--later")) {
        SingleInstance later;
        return later.claim(arguments.mid(2)) == SingleInstance::Role::Later ? 0 : 3;
    }
    SingleInstance first;
    if (first.claim({}) != SingleInstance::Role::First)
        return 3;
    QObject::connect(&first, &SingleInstance::handedOver, &app, [](const QStringList &handed) {
        QTextStream(stdout) << "handed:" << handed.join(QLatin1Char('|')) << Qt::endl;
    });
    QTextStream(stdout) << "listening" << Qt::endl;
    return app.exec();
}

// What the later start asks of the system to let the first come forward.
struct ForegroundFake
{
    QList<DWORD> allowed;
    DWORD refuseAllow = 0;
    DWORD refuseServer = 0;
    QStringList log;
};
ForegroundFake *foreground = nullptr;

BOOL WINAPI fakeAllow(DWORD pid)
{
    foreground->allowed.append(pid);
    SetLastError(foreground->refuseAllow);
    return foreground->refuseAllow == 0;
}

BOOL WINAPI fakeServer(HANDLE pipe, PULONG pid)
{
    if (foreground->refuseServer == 0)
        return GetNamedPipeServerProcessId(pipe, pid);
    SetLastError(foreground->refuseServer);
    return FALSE;
}

// The fakes in place of the system's calls until the guard goes.
[[nodiscard]] auto useFakes(ForegroundFake &fake)
{
    foreground = &fake;
    return qScopeGuard([system = std::exchange(foregroundCalls(), ForegroundCalls{&fakeAllow, &fakeServer})] {
        foregroundCalls() = system;
        foreground = nullptr;
    });
}

} // namespace

class NamedPipeTest : public QObject
{
    Q_OBJECT

private:
    // A copy of this program in the given role, with its output kept.
    std::unique_ptr<QProcess> start(const QStringList &arguments)
    {
        auto process = std::make_unique<QProcess>();
        // Standard error goes straight to the test's own output, while standard output stays
        // readable for waitForLine().
        process->setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process->start(QCoreApplication::applicationFilePath(), arguments);
        return process;
    }

    // Waits until the copy printed `line`; everything it printed so far.
    static bool waitForLine(QProcess &process, QByteArray &seen, const QByteArray &line)
    {
        // Output is gathered in `seen` over several calls, because a read may bring part of a line
        // or more than one. Both line endings are accepted, since a text stream on Windows may
        // write "\r\n". The wait gives up after about 30 seconds.
        QElapsedTimer timer;
        timer.start();
        while (!seen.contains(line + '\n') && !seen.contains(line + "\r\n") && timer.elapsed() < 30000) {
            process.waitForReadyRead(200);
            seen += process.readAllStandardOutput();
        }
        return seen.contains(line);
    }

private Q_SLOTS:
    // The link's peer is the process the system says is at the pipe's other
    // end: another process here, not this one.
    void theLinksPeerIsThePipesClient()
    {
        QCOMPARE(LinkPlace::folder(), QString());
        QLocalServer server;
        server.setSocketOptions(QLocalServer::UserAccessOption);
        const QString name = QStringLiteral("tav_radio_window_test_%1").arg(QCoreApplication::applicationPid());
        QVERIFY(server.listen(name));
        const std::unique_ptr<QProcess> window = start({QStringLiteral("--connect"), name});
        QVERIFY(window->waitForStarted());
        QVERIFY(server.waitForNewConnection(20000));
        QLocalSocket *socket = server.nextPendingConnection();
        QVERIFY(socket);
        QCOMPARE(LinkPlace::peerProcess(socket), window->processId());
        QCOMPARE(LinkPlace::peerProcess(nullptr), 0);
        socket->disconnectFromServer();
        QVERIFY(window->waitForFinished(20000));
    }

    void thePipeIsTheDocumentedOne()
    {
        QCOMPARE(SingleInstance::systemServerName(), QStringLiteral("tav_radio_player_instance"));
        SingleInstance first;
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        // Opens the pipe by its full path with the plain Windows call, as a program without Qt
        // would, so the name and the write access are checked independently of SingleInstance.
        const HANDLE pipe = CreateFileW(LR"(\\.\pipe\tav_radio_player_instance)", GENERIC_WRITE, 0, nullptr,
                                        OPEN_EXISTING, 0, nullptr);
        QVERIFY(pipe != INVALID_HANDLE_VALUE);
        CloseHandle(pipe);
    }

    void laterStartHandsItsArgumentsOver_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{};
        QTest::newRow("options") << QStringList{"--minimized", "--play=42"};
        QTest::newRow("spaces and other scripts") << QStringList{"C:\\Music\\Ana Marić\\list.m3u", "東京"};
    }

    void laterStartHandsItsArgumentsOver()
    {
        QFETCH(QStringList, arguments);
        SingleInstance first;
        QCOMPARE(first.claim({}), SingleInstance::Role::First);
        QSignalSpy handed(&first, &SingleInstance::handedOver);

        auto later = start(QStringList{"--later"} + arguments);
        // The later copy blocks on the pipe while this one answers: keep the loop turning.
        QTRY_VERIFY_WITH_TIMEOUT(later->state() == QProcess::NotRunning, 30000);
        QCOMPARE(later->exitCode(), 0);
        // The later copy may exit before this process has handled the data, so the signal is
        // waited for and not just counted.
        QTRY_COMPARE(handed.count(), 1);
        QCOMPARE(handed.first().first().toStringList(), arguments);
    }

    // The roles are swapped: the other process listens and this one hands over. No event loop has
    // to turn here while claim() waits, because the answer comes from the other process.
    void firstInAnotherProcessTakesOurArguments()
    {
        auto first = start({"--first"});
        QByteArray seen;
        QVERIFY2(waitForLine(*first, seen, "listening"), seen.constData());

        SingleInstance later;
        QCOMPARE(later.claim({"--play=7"}), SingleInstance::Role::Later);
        QVERIFY2(waitForLine(*first, seen, "handed:--play=7"), seen.constData());
        first->kill();
        // Waiting for the end matters: the pipe name is shared by these tests, and the next one
        // must not meet a copy that is still closing.
        first->waitForFinished();
    }

    // The later start lets the pipe's server come to the front before it
    // hands over, and hands over all the same when Windows refuses.
    void laterStartLetsTheFirstComeForward_data()
    {
        QTest::addColumn<DWORD>("refuseAllow");
        QTest::addColumn<DWORD>("refuseServer");
        QTest::addColumn<QString>("logged");
        QTest::newRow("allowed") << DWORD(0) << DWORD(0) << QString();
        QTest::newRow("refused") << DWORD(ERROR_ACCESS_DENIED) << DWORD(0)
                                 << "[WindowsService] Could not let process %1 bring its window forward "
                                    "(AllowSetForegroundWindow: error 5)";
        QTest::newRow("server unknown") << DWORD(0) << DWORD(ERROR_INVALID_HANDLE)
                                        << "[WindowsService] Could not tell which process serves the pipe "
                                           "(GetNamedPipeServerProcessId: error 6)";
    }

    void laterStartLetsTheFirstComeForward()
    {
        QFETCH(DWORD, refuseAllow);
        QFETCH(DWORD, refuseServer);
        QFETCH(QString, logged);
        auto first = start({"--first"});
        QByteArray seen;
        QVERIFY2(waitForLine(*first, seen, "listening"), seen.constData());

        ForegroundFake fake{.refuseAllow = refuseAllow, .refuseServer = refuseServer};
        const auto fakes = useFakes(fake);
        const QtMessageHandler previous = qInstallMessageHandler(
            [](QtMsgType, const QMessageLogContext &, const QString &line) { foreground->log.append(line); });
        SingleInstance later;
        const SingleInstance::Role role = later.claim({"--play=7"});
        qInstallMessageHandler(previous);

        QCOMPARE(role, SingleInstance::Role::Later);
        QVERIFY2(waitForLine(*first, seen, "handed:--play=7"), seen.constData());
        const QList<DWORD> pid{DWORD(first->processId())};
        QCOMPARE(fake.allowed, refuseServer ? QList<DWORD>{} : pid);
        QCOMPARE(fake.log,
            logged.isEmpty() ? QStringList{}
                             : QStringList{QString(logged).replace("%1", QString::number(first->processId()))});
        first->kill();
        first->waitForFinished();
    }

    // The window's process as the player names it, and nothing where there
    // is no process: never ASFW_ANY, which would let any process take it.
    void onlyTheNamedProcessIsLetComeForward_data()
    {
        QTest::addColumn<qint64>("pid");
        QTest::addColumn<QList<DWORD>>("allowed");
        QTest::newRow("the window's process") << qint64(4242) << QList<DWORD>{4242};
        QTest::newRow("no process") << qint64(0) << QList<DWORD>{};
        QTest::newRow("not a process id") << qint64(-1) << QList<DWORD>{};
    }

    void onlyTheNamedProcessIsLetComeForward()
    {
        QFETCH(qint64, pid);
        QFETCH(QList<DWORD>, allowed);
        ForegroundFake fake;
        const auto fakes = useFakes(fake);
        allowForeground(pid);
        QCOMPARE(fake.allowed, allowed);
    }

    void theSystemsOwnForegroundCallsAreTheDefault()
    {
        const ForegroundCalls system = systemForegroundCalls();
        QVERIFY(system.allowSetForegroundWindow == &AllowSetForegroundWindow);
        QVERIFY(system.getNamedPipeServerProcessId == &GetNamedPipeServerProcessId);
        QVERIFY(foregroundCalls().allowSetForegroundWindow == system.allowSetForegroundWindow);
        QVERIFY(foregroundCalls().getNamedPipeServerProcessId == system.getNamedPipeServerProcessId);
    }

    void aKilledFirstLeavesNoPipeBehind()
    {
        auto first = start({"--first"});
        QByteArray seen;
        QVERIFY2(waitForLine(*first, seen, "listening"), seen.constData());
        // A killed process runs no destructors. Windows closes its handles, and the pipe goes with
        // the last of them, so the next claim must succeed as First.
        first->kill();
        QVERIFY(first->waitForFinished(30000));

        SingleInstance next;
        QCOMPARE(next.claim({}), SingleInstance::Role::First);
        QSignalSpy handed(&next, &SingleInstance::handedOver);
        // Being First is not enough: a further start checks that the new pipe really takes
        // arguments.
        auto later = start({"--later", "again"});
        QTRY_VERIFY_WITH_TIMEOUT(later->state() == QProcess::NotRunning, 30000);
        QCOMPARE(later->exitCode(), 0);
        QTRY_COMPARE(handed.count(), 1);
    }

    void aPipeNobodyServesDoesNotKeepTheAppFromStarting()
    {
        // What a hung copy leaves: the pipe's one instance taken, nobody reading.
        const HANDLE stale = CreateNamedPipeW(LR"(\\.\pipe\tav_radio_player_instance)", PIPE_ACCESS_INBOUND,
                                              PIPE_TYPE_BYTE | PIPE_WAIT, 1, 0, 0, 0, nullptr);
        QVERIFY(stale != INVALID_HANDLE_VALUE);
        // Takes up the single instance that the pipe allows, so claim() finds the name in use but
        // cannot get through. Both handles stay open until claim() has returned.
        const HANDLE occupant = CreateFileW(LR"(\\.\pipe\tav_radio_player_instance)", GENERIC_WRITE, 0, nullptr,
                                            OPEN_EXISTING, 0, nullptr);
        QVERIFY(occupant != INVALID_HANDLE_VALUE);

        QElapsedTimer timer;
        timer.start();
        SingleInstance next;
        QCOMPARE(next.claim({}), SingleInstance::Role::First);
        QVERIFY2(timer.elapsed() < 10000, "claim() waited too long on the stale pipe");
        CloseHandle(occupant);
        CloseHandle(stale);
    }
};

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    if (arguments.value(1) == QLatin1String("--later") || arguments.value(1) == QLatin1String("--first")
        || arguments.value(1) == QLatin1String("--connect"))
        return runAs(arguments, app);
    NamedPipeTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_namedpipe.moc"
