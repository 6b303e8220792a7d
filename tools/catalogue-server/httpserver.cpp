/*
 * Accepts loopback connections and turns the bytes of each socket into HTTP requests for one
 * handler. The accept loop wraps a socket in a connection object, which gathers input in a buffer,
 * cuts one complete request from it, emits it and then parses nothing more until respond() clears
 * the busy flag. That flag keeps answers in request order even when the handler answers later. A
 * streamed answer leaves the flag set, so the socket carries nothing but the stream until it
 * closes.
 */
#include "httpserver.h"

#include <QSslServer>
#include <QTcpSocket>
#include <QUrl>

namespace {

constexpr qsizetype MaxHeadBytes = 16 * 1024;
// Checked against the declared Content-Length, so a larger body is refused before its bytes are
// waited for.
constexpr qsizetype MaxBodyBytes = 64 * 1024;

} // namespace

HttpConnection::HttpConnection(QTcpSocket *socket, QObject *parent)
    : QObject(parent)
    , m_socket(socket)
{
    // The socket becomes a child of the connection, so the deleteLater() below frees both.
    // closed() goes out first, while the object is still whole, so that listeners can drop their
    // pointers.
    socket->setParent(this);
    connect(socket, &QTcpSocket::readyRead, this, &HttpConnection::readRequests);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        Q_EMIT closed();
        deleteLater();
    });
}

void HttpConnection::readRequests()
{
    m_buffer += m_socket->readAll();
    // One read may hold half a request or several. A handler that answers at once clears m_busy
    // during the emit, and the loop goes on to the next request; otherwise the rest waits in
    // m_buffer.
    while (!m_busy) {
        const qsizetype headEnd = m_buffer.indexOf("\r\n\r\n");
        if (headEnd < 0) {
            if (m_buffer.size() > MaxHeadBytes)
                fail(431, "head too large");
            return;
        }
        const QList<QByteArray> lines = m_buffer.left(headEnd).split('\n');
        const QList<QByteArray> requestLine = lines.first().trimmed().split(' ');
        if (requestLine.size() != 3 || !requestLine[2].startsWith("HTTP/1.")) {
            fail(400, "bad request line");
            return;
        }
        HttpRequest request;
        request.method = requestLine[0];
        request.target = requestLine[1];
        request.peer = m_socket->peerAddress();
        for (qsizetype i = 1; i < lines.size(); ++i) {
            const qsizetype colon = lines[i].indexOf(':');
            if (colon > 0)
                request.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
        }
        bool lengthOk = true;
        // A missing header counts as 0. Text that is not a number clears lengthOk and is refused
        // like a length out of range.
        const qsizetype length = request.headers.value("content-length", "0").toLongLong(&lengthOk);
        if (!lengthOk || length < 0 || length > MaxBodyBytes) {
            fail(413, "bad body length");
            return;
        }
        // Nothing has been taken from the buffer yet, so the same head is simply parsed again when
        // more bytes arrive.
        if (m_buffer.size() < headEnd + 4 + length)
            return;
        request.body = m_buffer.mid(headEnd + 4, length);
        // With headEnd at 40 and a body of 5 bytes, the body starts at 44 and 49 bytes go, leaving
        // the start of the next request.
        m_buffer.remove(0, headEnd + 4 + length);

        const QUrl url(QString::fromLatin1(request.target));
        request.path = url.path(QUrl::FullyDecoded);
        request.query = QUrlQuery(url.query(QUrl::FullyEncoded));
        const QByteArray connection = request.headers.value("connection").toLower();
        // HTTP/1.1 keeps the connection unless told to close; HTTP/1.0 closes unless asked to keep
        // it.
        m_keepAlive = requestLine[2] == "HTTP/1.1" ? connection != "close" : connection == "keep-alive";
        // Must come before the emit: a handler may call respond() inside it, and setting the flag
        // afterwards would block the connection for good.
        m_busy = true;
        Q_EMIT requestReceived(request);
    }
}

void HttpConnection::respond(int status, const QByteArray &contentType, const QByteArray &body, const HttpHeaders &extra)
{
    // A late answer to a client that has gone is dropped.
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpServer::reasonPhrase(status) + "\r\n";
    if (!contentType.isEmpty())
        head += "Content-Type: " + contentType + "\r\n";
    head += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    head += m_keepAlive ? "Connection: keep-alive\r\n" : "Connection: close\r\n";
    for (const auto &[name, value] : extra)
        head += name + ": " + value + "\r\n";
    m_socket->write(head + "\r\n" + body);
    m_busy = false;
    if (!m_keepAlive) {
        m_socket->disconnectFromHost();
        return;
    }
    // Queued because respond() may be running inside readRequests(), where a direct call would
    // nest. An extra pass is harmless, since an incomplete request just returns.
    if (!m_buffer.isEmpty())
        QMetaObject::invokeMethod(this, &HttpConnection::readRequests, Qt::QueuedConnection);
}

// Sends no Content-Length, so closing the connection is what marks the end of the body. m_busy
// stays set on purpose.
void HttpConnection::beginStream(int status, const HttpHeaders &headers)
{
    QByteArray head = "HTTP/1.1 " + QByteArray::number(status) + ' ' + HttpServer::reasonPhrase(status) + "\r\n";
    for (const auto &[name, value] : headers)
        head += name + ": " + value + "\r\n";
    head += "Connection: close\r\n\r\n";
    m_keepAlive = false;
    m_socket->write(head);
}

bool HttpConnection::write(const QByteArray &data)
{
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return false;
    return m_socket->write(data) == data.size();
}

// Bytes accepted by write() but not yet passed to the system; a growing value shows a client that
// reads too slowly.
qint64 HttpConnection::bytesQueued() const
{
    return m_socket->bytesToWrite();
}

void HttpConnection::close()
{
    // Qt sends what is still queued before it closes the socket.
    m_socket->disconnectFromHost();
}

void HttpConnection::fail(int status, const char *reason)
{
    // Cleared before respond(), which reads it for the Connection header and for closing. After a
    // malformed request the start of the next one is unknown.
    m_keepAlive = false;
    respond(status, "text/plain", reason);
}

HttpServer::HttpServer(Handler handler, QObject *parent)
    : QObject(parent)
    , m_server(std::make_unique<QTcpServer>())
    , m_handler(std::move(handler))
{
    acceptConnections();
}

void HttpServer::acceptConnections()
{
    connect(m_server.get(), &QTcpServer::pendingConnectionAvailable, this, [this] {
        // One signal can stand for several waiting sockets, so the queue is drained until it
        // returns null.
        while (QTcpSocket *socket = m_server->nextPendingConnection()) {
            auto *connection = new HttpConnection(socket, this);
            connect(connection, &HttpConnection::requestReceived, this,
                    [this, connection](const HttpRequest &request) { m_handler(request, connection); });
        }
    });
}

void HttpServer::useTls(const QSslConfiguration &configuration)
{
    auto server = std::make_unique<QSslServer>();
    server->setSslConfiguration(configuration);
    // The old server goes away along with its signal connection and any port it held, which is why
    // acceptConnections() runs again and listen() has to follow.
    m_server = std::move(server);
    m_tls = true;
    acceptConnections();
}

bool HttpServer::listen(quint16 port)
{
    return m_server->listen(QHostAddress::LocalHost, port);
}

quint16 HttpServer::port() const
{
    return m_server->serverPort();
}

QString HttpServer::baseUrl() const
{
    return QStringLiteral("%1://127.0.0.1:%2").arg(m_tls ? QStringLiteral("https") : QStringLiteral("http")).arg(port());
}

QByteArray HttpServer::reasonPhrase(int status)
{
    switch (status) {
    case 200: return "OK";
    case 201: return "Created";
    case 204: return "No Content";
    case 301: return "Moved Permanently";
    case 302: return "Found";
    case 400: return "Bad Request";
    case 404: return "Not Found";
    case 405: return "Method Not Allowed";
    case 409: return "Conflict";
    case 413: return "Payload Too Large";
    case 431: return "Request Header Fields Too Large";
    case 500: return "Internal Server Error";
    case 503: return "Service Unavailable";
    default: return "Status";
    }
}
