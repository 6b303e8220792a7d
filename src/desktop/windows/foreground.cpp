// AllowSetForegroundWindow succeeds only while this process may itself take
// the foreground (the listener's click, a media key, a start from the shell),
// and the process it names keeps the right only until the listener's next
// input elsewhere: so it is called just before the other process is told to
// show. A refusal is no fault: the window shows, perhaps behind.
#include "desktop/foreground.h"
#include "desktop/desktoplog.h"
#include "desktop/windows/foregroundcalls.h"

#include <QLocalSocket>

namespace {

const LogTag logLine(lcDesktop, "WindowsService");

} // namespace

ForegroundCalls systemForegroundCalls()
{
    return {&AllowSetForegroundWindow, &GetNamedPipeServerProcessId};
}

ForegroundCalls &foregroundCalls()
{
    static ForegroundCalls calls = systemForegroundCalls();
    return calls;
}

void allowForeground(qint64 pid)
{
    // Nothing for no process (0, a start that failed): and never -1, which
    // is ASFW_ANY and would let every process take the foreground.
    if (pid <= 0 || pid >= qint64(ASFW_ANY))
        return;
    if (foregroundCalls().allowSetForegroundWindow(DWORD(pid)))
        return;
    const DWORD error = GetLastError();
    logLine(QStringLiteral("Could not let process %1 bring its window forward (AllowSetForegroundWindow: error %2)")
                .arg(pid)
                .arg(error));
}

void allowServerForeground(QLocalSocket *socket)
{
    // Qt's descriptor of a local socket on Windows is the pipe's handle; the
    // pipe's server is told from the client's end as from its own.
    ULONG pid = 0;
    if (!socket || socket->socketDescriptor() == -1)
        return;
    if (!foregroundCalls().getNamedPipeServerProcessId(reinterpret_cast<HANDLE>(socket->socketDescriptor()), &pid)) {
        const DWORD error = GetLastError();
        logLine(QStringLiteral("Could not tell which process serves the pipe (GetNamedPipeServerProcessId: error %1)")
                    .arg(error));
        return;
    }
    allowForeground(qint64(pid));
}
