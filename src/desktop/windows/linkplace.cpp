// On Windows the link is a named pipe of a random name, which Qt makes with
// a security descriptor that admits this user alone; the pipe's client is
// told by the system. A pipe goes with its process, so nothing is left
// behind, and a program asked to end by the system gets its window's
// messages, which Qt turns into the usual ending.
#include "desktop/linkplace.h"

#include <QLocalSocket>

#include <windows.h>

namespace LinkPlace {

QString folder()
{
    return {};
}

qint64 peerProcess(QLocalSocket *socket)
{
    ULONG pid = 0;
    if (!socket || socket->socketDescriptor() == -1
        || !GetNamedPipeClientProcessId(reinterpret_cast<HANDLE>(socket->socketDescriptor()), &pid))
        return 0;
    return qint64(pid);
}

void removeLeftovers(const QString &, const QString &)
{
}

void onEndRequest(std::function<void()>)
{
}

} // namespace LinkPlace
