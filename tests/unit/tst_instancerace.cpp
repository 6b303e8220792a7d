// Two starts at the same moment, again and again, each time over the lock
// and socket of a copy that was killed: exactly one runs, and the other
// hands its arguments to it.
#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

class InstanceRaceTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void twoStartsAtOnceGiveOneCopy();
};

void InstanceRaceTest::twoStartsAtOnceGiveOneCopy()
{
    QTemporaryDir dir;
    const QString claimer = QCoreApplication::applicationDirPath() + QStringLiteral("/instanceclaimer");
    const QString socket = dir.filePath(QStringLiteral("instance"));
    const QString lock = dir.filePath(QStringLiteral("instance.lock"));
    constexpr int Rounds = 20;
    for (int round = 0; round < Rounds; ++round) {
        QProcess a, b;
        a.start(claimer, {socket, lock, QStringLiteral("round %1 a").arg(round)});
        b.start(claimer, {socket, lock, QStringLiteral("round %1 b").arg(round)});
        QVERIFY(a.waitForStarted() && b.waitForStarted());
        auto role = [](QProcess &p) {
            while (!p.canReadLine() && p.state() == QProcess::Running)
                p.waitForReadyRead(20000);
            return QString::fromLatin1(p.readLine()).trimmed();
        };
        const QString ra = role(a), rb = role(b);
        QVERIFY2((ra == "First") != (rb == "First"), qPrintable(QStringLiteral("round %1: %2 and %3").arg(round).arg(ra, rb)));
        QProcess &first = ra == "First" ? a : b;
        QProcess &later = ra == "First" ? b : a;
        QCOMPARE(role(later), QString()); // said "Later" and nothing more
        if (later.state() != QProcess::NotRunning)
            QVERIFY(later.waitForFinished(20000));
        QCOMPARE(later.exitStatus(), QProcess::NormalExit);
        QCOMPARE(later.exitCode(), 0);
        // The later start's arguments reached the copy that runs.
        const QString handed = QStringLiteral("handed over [\"round %1 %2\"]")
                                   .arg(round)
                                   .arg(&later == &a ? QStringLiteral("a") : QStringLiteral("b"));
        QString said = QString::fromLatin1(first.readAll());
        while (!said.contains(handed) && first.state() == QProcess::Running && first.waitForReadyRead(20000))
            said += QString::fromLatin1(first.readAll());
        QVERIFY2(said.contains(handed), qPrintable(said));
        // Killed, as a crash or kill -9 would: its lock and socket stay
        // behind for the next round's two starts.
        first.kill();
        QVERIFY(first.waitForFinished());
        QVERIFY(QFile::exists(lock));
    }
}

QTEST_GUILESS_MAIN(InstanceRaceTest)
#include "tst_instancerace.moc"
