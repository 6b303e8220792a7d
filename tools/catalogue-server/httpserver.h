#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QMap>
#include <QObject>
#include <QPair>
#include <QPointer>
#include <QTcpServer>
#include <QUrlQuery>

#include <functional>
#include <memory>

class QSslConfiguration;
class QTcpSocket;

struct HttpRequest
{
    QByteArray method;
    QByteArray target; // as sent: path and query, still encoded
    QString path; // decoded
    QUrlQuery query;
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
    QHostAddress peer;
};

using HttpHeaders = QList<QPair<QByteArray, QByteArray>>;

// One client connection. A handler answers each request through it, at once
// or later; requests on a kept-alive connection are answered in order.
class HttpConnection : public QObject
{
    Q_OBJECT

public:
    explicit HttpConnection(QTcpSocket *socket, QObject *parent = nullptr);

    void respond(int status, const QByteArray &contentType, const QByteArray &body, const HttpHeaders &extra = {});
    // Sends the head of an endless body; the connection closes when it ends.
    void beginStream(int status, const HttpHeaders &headers);
    // Writes part of a streamed body; false once the client has gone.
    bool write(const QByteArray &data);
    [[nodiscard]] qint64 bytesQueued() const;
    void close();

Q_SIGNALS:
    void requestReceived(const HttpRequest &request);
    void closed();

private:
    void readRequests();
    void fail(int status, const char *reason);

    QTcpSocket *m_socket;
    QByteArray m_buffer;
    bool m_busy = false; // a request is waiting for its answer
    bool m_keepAlive = true;
};

// A small HTTP/1.1 server on loopback, enough for the catalogue protocol, live
// streams and scripted test replies.
class HttpServer : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<void(const HttpRequest &request, HttpConnection *connection)>;

    explicit HttpServer(Handler handler, QObject *parent = nullptr);

    // Serves https with this certificate and key from the next listen on.
    void useTls(const QSslConfiguration &configuration);
    // Listens on 127.0.0.1; port 0 picks a free port.
    bool listen(quint16 port = 0);
    [[nodiscard]] quint16 port() const;
    [[nodiscard]] QString baseUrl() const;

    static QByteArray reasonPhrase(int status);

private:
    void acceptConnections();

    std::unique_ptr<QTcpServer> m_server;
    Handler m_handler;
    bool m_tls = false;
};
