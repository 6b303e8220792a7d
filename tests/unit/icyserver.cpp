#include "icyserver.h"

#include <QTcpSocket>

#include <sys/socket.h>

IcyServer::IcyServer(QList<Answer> answers, QObject *parent)
    : QObject(parent)
    , m_answers(std::move(answers))
{
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            auto head = std::make_shared<QByteArray>();
            connect(socket, &QTcpSocket::readyRead, socket, [this, socket, head] {
                if (head->endsWith("\r\n\r\n"))
                    return;
                head->append(socket->readAll());
                if (head->contains("\r\n\r\n")) {
                    m_requests.append(*head);
                    answer(socket);
                }
            });
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
    m_server.listen(QHostAddress::LocalHost);
}

QUrl IcyServer::url() const
{
    return QUrl(QStringLiteral("http://127.0.0.1:%1/stream").arg(m_server.serverPort()));
}

QByteArray IcyServer::metadataBlock(const QString &title)
{
    if (title.isNull())
        return QByteArray(1, '\0');
    QByteArray text = "StreamTitle='" + title.toUtf8() + "';StreamUrl='';";
    const qsizetype blocks = (text.size() + 15) / 16;
    text.resize(blocks * 16, '\0');
    return char(blocks) + text;
}

QByteArray IcyServer::interleave(const QByteArray &audio, qint64 interval, const QMap<int, QString> &titles)
{
    if (interval <= 0)
        return audio;
    QByteArray out;
    for (qint64 at = 0, block = 1; at < audio.size(); at += interval, ++block) {
        out += audio.mid(at, interval);
        if (at + interval <= audio.size())
            out += metadataBlock(titles.value(int(block)));
    }
    return out;
}

void IcyServer::answer(QTcpSocket *socket)
{
    if (m_next >= m_answers.size()) {
        socket->write("HTTP/1.0 404 Not Found\r\nContent-Length: 0\r\n\r\n");
        socket->disconnectFromHost();
        return;
    }
    const Answer &a = m_answers[m_next++];
    QByteArray head = "HTTP/1.0 200 OK\r\nConnection: close\r\nContent-Type: " + a.contentType + "\r\n";
    if (a.metaInterval > 0)
        head += "icy-metaint: " + QByteArray::number(a.metaInterval) + "\r\n";
    // A stream that ends says how long it is: a client that sees the close
    // before the last bytes would otherwise take it for a failed answer and
    // ask again on its own.
    if (!a.hold)
        head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
    socket->write(head + "\r\n");
    socket->write(a.body);
    if (a.hold)
        m_held.append(socket);
    else
        endAfterWrites(socket);
}

void IcyServer::endAfterWrites(QTcpSocket *socket)
{
    // The end of the stream once all of it is sent: a half close, so that
    // the client reads every byte before it sees the end.
    const auto finish = [socket] {
        if (socket->bytesToWrite() == 0)
            ::shutdown(int(socket->socketDescriptor()), SHUT_WR);
    };
    connect(socket, &QTcpSocket::bytesWritten, socket, finish);
    finish();
}

void IcyServer::finish(const QByteArray &rest)
{
    for (const QPointer<QTcpSocket> &socket : std::as_const(m_held)) {
        if (!socket)
            continue;
        socket->write(rest);
        endAfterWrites(socket);
    }
    m_held.clear();
}
