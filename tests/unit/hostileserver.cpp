/*
 * Serves one client at a time on raw loopback sockets, from a thread the constructor starts. Each
 * connection is read up to the end of its request head, answered with a head that fits the mode,
 * then fed body bytes until the client goes away or the stop flag is set. The loops poll for 100
 * ms at a time between looks at that flag. Separate helpers read this process's resident memory
 * from /proc.
 */
#include "hostileserver.h"

#include <QFile>
#include <QTest>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

HostileServer::HostileServer(Mode mode, QByteArray contentType, std::chrono::milliseconds trickleInterval)
    : m_mode(mode)
    , m_contentType(std::move(contentType))
    , m_interval(trickleInterval)
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    const int yes = 1;
    ::setsockopt(m_listener, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(m_listener, 8);
    // The bind asked for port 0, so the port the kernel picked has to be read back.
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Started last, because the thread uses the listener and the other members at once.
    m_thread = std::thread([this] { serve(); });
}

HostileServer::~HostileServer()
{
    // The flag is set before the shutdown wakes the thread, so the thread finds it on waking. The
    // listener is closed only after the join, as the thread may still use it. In trickle mode the
    // join can take about one interval.
    m_stop = true;
    ::shutdown(m_listener, SHUT_RDWR);
    m_thread.join();
    ::close(m_listener);
}

void HostileServer::addEndlessRows()
{
    QTest::addColumn<Mode>("mode");
    QTest::newRow("chunked") << Mode::EndlessChunked;
    QTest::newRow("no length") << Mode::EndlessUnsized;
}

QString HostileServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void HostileServer::serve()
{
    while (!m_stop) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0)
            continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0)
            continue;
        answer(client);
        ::close(client);
    }
}

bool HostileServer::send(int client, const QByteArray &bytes)
{
    qsizetype done = 0;
    while (done < bytes.size() && !m_stop) {
        pollfd writable{client, POLLOUT, 0};
        if (::poll(&writable, 1, 100) <= 0)
            continue;
        // MSG_NOSIGNAL makes a write to a closed connection return an error instead of raising
        // SIGPIPE, which would end the test process. A partial write advances `done` and the loop
        // sends the remainder.
        const ssize_t n = ::send(client, bytes.constData() + done, size_t(bytes.size() - done), MSG_NOSIGNAL);
        if (n <= 0)
            return false;
        done += n;
    }
    return !m_stop;
}

void HostileServer::answer(int client)
{
    // The request itself does not matter; read until its head has ended.
    QByteArray request;
    char buffer[4096];
    while (!request.contains("\r\n\r\n") && !m_stop) {
        pollfd readable{client, POLLIN, 0};
        if (::poll(&readable, 1, 100) <= 0)
            continue;
        const ssize_t n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0)
            return;
        request.append(buffer, n);
    }

    QByteArray head = "HTTP/1.1 200 OK\r\nContent-Type: " + m_contentType + "\r\n";
    switch (m_mode) {
    case Mode::EndlessChunked: head += "Transfer-Encoding: chunked\r\n"; break;
    case Mode::EndlessUnsized: head += "Connection: close\r\n"; break;
    case Mode::Trickle: head += "Content-Length: 100000\r\n"; break;
    }
    if (!send(client, head + "\r\n"))
        return;

    const QByteArray piece(64 * 1024, ' ');
    // The size line is hexadecimal: 64 * 1024 bytes give "10000". No zero-size chunk follows, so
    // the client never sees an end.
    const QByteArray chunk = QByteArray::number(piece.size(), 16) + "\r\n" + piece + "\r\n";
    while (!m_stop) {
        switch (m_mode) {
        case Mode::EndlessChunked:
            if (!send(client, chunk))
                return;
            // Counts payload only, 65536 per chunk, without the size line and line ends.
            m_sent += piece.size();
            break;
        case Mode::EndlessUnsized:
            if (!send(client, piece))
                return;
            m_sent += piece.size();
            break;
        case Mode::Trickle: {
            if (!send(client, " "))
                return;
            m_sent += 1;
            // Wait out the interval, but notice a client that hung up.
            pollfd hangup{client, POLLIN, 0};
            // A timeout is the normal case and leads to the next byte. Readable with nothing to
            // receive means the client hung up; stray bytes are dropped and merely shorten the
            // wait.
            if (::poll(&hangup, 1, int(m_interval.count())) > 0 && ::recv(client, buffer, sizeof buffer, 0) <= 0)
                return;
            break;
        }
        }
    }
}

namespace ProcessMemory {

namespace {
qint64 statusField(const char *name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // A line "VmRSS: 1234 kB" gives 1234 * 1024 = 1263616 bytes. An unreadable file or a
        // missing field gives -1.
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}
} // namespace

qint64 resetPeak()
{
    // QFile buffers the write, so it reaches the kernel when `clear` is destroyed, after the
    // resident size has been read. If the open fails, the peak is not reset but the size is still
    // returned.
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    if (clear.open(QIODevice::WriteOnly))
        clear.write("5");
    return statusField("VmRSS:");
}

qint64 peak()
{
    return statusField("VmHWM:");
}

} // namespace ProcessMemory
