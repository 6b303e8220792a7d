// On Linux the link's socket lives in the user's runtime folder (0700), its
// peer is told by the kernel (SO_PEERCRED), and the signals that end a
// program reach the event loop through a socket pair.
#include "desktop/linkplace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QSocketNotifier>
#include <QStandardPaths>

#include <cerrno>
#include <csignal>
#include <sys/socket.h>
#include <sys/types.h>
#include <unistd.h>

namespace {

int endSignalPipe[2] = {-1, -1};
volatile sig_atomic_t endsAsked = 0;

void onEndSignal(int)
{
    // A second ask ends at once, as a program that no longer answers would.
    if (endsAsked != 0)
        _exit(1);
    endsAsked = 1;
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(endSignalPipe[1], &byte, 1);
}

} // namespace

namespace LinkPlace {

QString folder()
{
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
}

qint64 peerProcess(QLocalSocket *socket)
{
    ucred credentials{};
    socklen_t size = sizeof(credentials);
    if (!socket || socket->socketDescriptor() < 0
        || getsockopt(int(socket->socketDescriptor()), SOL_SOCKET, SO_PEERCRED, &credentials, &size) != 0)
        return 0;
    // Another user's process is never the window, whatever its number.
    if (credentials.uid != getuid())
        return 0;
    return credentials.pid;
}

void removeLeftovers(const QString &folder, const QString &prefix)
{
    if (folder.isEmpty())
        return;
    const QDir dir(folder);
    const QFileInfoList found = dir.entryInfoList({prefix + QStringLiteral("*")}, QDir::Files | QDir::System | QDir::Hidden);
    for (const QFileInfo &info : found) {
        const QString rest = info.fileName().mid(prefix.size());
        bool ok = false;
        const qint64 pid = rest.section(QLatin1Char('_'), 0, 0).toLongLong(&ok);
        if (!ok || pid <= 0 || info.ownerId() != getuid())
            continue;
        if (pid == QCoreApplication::applicationPid() || ::kill(pid_t(pid), 0) == 0 || errno != ESRCH)
            continue;
        QFile::remove(info.filePath());
    }
}

void onEndRequest(std::function<void()> end)
{
    if (endSignalPipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, endSignalPipe) != 0)
        return;
    auto *notifier = new QSocketNotifier(endSignalPipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, [notifier, end = std::move(end)] {
        char byte = 0;
        [[maybe_unused]] const ssize_t read = ::read(endSignalPipe[0], &byte, 1);
        notifier->setEnabled(false);
        end();
    });
    struct sigaction action{};
    action.sa_handler = onEndSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : {SIGTERM, SIGINT, SIGHUP})
        sigaction(signal, &action, nullptr);
}

} // namespace LinkPlace
