// The player's side of the window's process, against this very program
// started as the window: it reads its secret, opens the link, says it is up
// and answers each show with its process id.
#include "app/windowevent.h"
#include "app/windowprocess.h"
#include "core/remotehost.h"
#include "core/remotelink.h"
#include "desktop/linkplace.h"
#include "desktop/windowsservice.h"

#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

using namespace std::chrono_literals;

namespace {

// What this test's window says of itself, beside the app's own events.
enum class Said : quint16 { Up = 100, Shown = 101 };

int playTheWindow(const QString &serverName)
{
    QFile input;
    if (!input.open(stdin, QIODevice::ReadOnly))
        return 3;
    const QByteArray secret = QByteArray::fromHex(input.readLine(WindowProcess::SecretLineLimit).trimmed());
    RemoteLink link;
    if (!link.open(serverName, secret, 10s))
        return 3;
    const qint64 pid = QCoreApplication::applicationPid();
    QObject::connect(&link, &RemoteLink::eventReceived, &link, [&link, pid](quint16 event) {
        if (WindowEvent(event) == WindowEvent::Show)
            link.send(Said::Shown, {pid});
    });
    QObject::connect(&link, &RemoteLink::disconnected, QCoreApplication::instance(), &QCoreApplication::quit);
    link.send(Said::Up, {pid});
    return QCoreApplication::exec();
}

} // namespace

class WindowProcessTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Whatever the listener's show reached the player through, the window's
    // process is let come to the front: as it starts, and each time before
    // a running one is told to show.
    void theWindowsProcessMayComeForward()
    {
        QTemporaryDir folder;
        RemoteHost host(&LinkPlace::peerProcess);
        QVERIFY(host.listen(folder.path()));
        WindowsService windows({});
        QList<qint64> allowed;
        WindowProcess window(&host, &windows, [&allowed](qint64 pid) { allowed.append(pid); });
        QSignalSpy events(&host, &RemoteHost::eventReceived);

        window.show();
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 1, 20000);
        QCOMPARE(events[0][0].toUInt(), uint(Said::Up));
        const qint64 started = events[0][1].toList().value(0).toLongLong();
        QVERIFY(started != QCoreApplication::applicationPid());
        QCOMPARE(allowed, QList<qint64>{started});

        window.show();
        QCOMPARE(allowed, (QList<qint64>{started, started}));
        QTRY_COMPARE_WITH_TIMEOUT(events.size(), 2, 20000);
        QCOMPARE(events[1][0].toUInt(), uint(Said::Shown));
        QCOMPARE(events[1][1].toList().value(0).toLongLong(), started);
    }
};

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    if (argc >= 3 && qstrcmp(argv[1], WindowProcess::WindowArgument) == 0)
        return playTheWindow(QString::fromLocal8Bit(argv[2]));
    WindowProcessTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_windowprocess.moc"
