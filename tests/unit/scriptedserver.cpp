/*
 * Answers HTTP requests from a table of handlers keyed by path, recording each request before its
 * handler runs; a path without one gets a 404. A separate helper holds a loopback port whose
 * accept queue is full, so that connecting to it stalls.
 */
#include "scriptedserver.h"

#include <QTimer>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <QPointer>

ScriptedServer::ScriptedServer()
    : m_http([this](const HttpRequest &request, HttpConnection *connection) {
        m_requests.append(request);
        // A copy, so a handler may replace its own entry while it runs.
        const Reply reply = m_replies.value(request.path);
        if (reply)
            reply(request, connection);
        else
            connection->respond(404, "application/json", R"({"error":"not scripted"})");
    })
{
    m_http.listen(0);
}

void ScriptedServer::answer(const QString &path, int status, const QByteArray &contentType, const QByteArray &body,
                            int delayMs)
{
    on(path, [=](const HttpRequest &, HttpConnection *connection) {
        // The connection may be gone when the timer fires; the pointer is then null and no reply
        // is sent.
        QPointer<HttpConnection> target(connection);
        QTimer::singleShot(delayMs, [=] {
            if (target)
                target->respond(status, contentType, body);
        });
    });
}

void ScriptedServer::stall(const QString &path)
{
    // Doing nothing leaves the request pending, where an unscripted path would get the 404.
    on(path, [](const HttpRequest &, HttpConnection *) {});
}

UnansweredPort::UnansweredPort()
{
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(m_listener, reinterpret_cast<sockaddr *>(&address), sizeof address);
    ::listen(m_listener, 0);
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr *>(&address), &length);
    m_port = ntohs(address.sin_port);
    // Fill the queue with connections nobody accepts; further SYNs are dropped.
    for (int i = 0; i < 4; ++i) {
        // Non-blocking, since connecting to a full queue would otherwise hold up the constructor.
        const int filler = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
        ::connect(filler, reinterpret_cast<sockaddr *>(&address), sizeof address);
        m_fillers.append(filler);
    }
    ::usleep(100'000);
}

UnansweredPort::~UnansweredPort()
{
    for (const int fd : std::as_const(m_fillers))
        ::close(fd);
    ::close(m_listener);
}

QString UnansweredPort::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}
