/*
 * Relays bytes between each accepted client and a fresh connection to the target port on loopback.
 * accept() builds the pair and wires its signals, after which the event loop does the relaying;
 * both ends go into one list, which cutAll() empties. The port is picked by the system once and
 * reused after a refusal, so the base URL stays valid.
 */
#include "cuttingproxy.h"

#include <QHostAddress>
#include <QTcpSocket>

CuttingProxy::CuttingProxy(quint16 targetPort, QObject *parent)
    : QObject(parent)
    , m_targetPort(targetPort)
{
    m_server.listen(QHostAddress::LocalHost, 0);
    m_port = m_server.serverPort();
    connect(&m_server, &QTcpServer::newConnection, this, &CuttingProxy::accept);
}

QString CuttingProxy::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(m_port);
}

void CuttingProxy::cutAll()
{
    // The list is emptied first because abort() can emit disconnected at once, running handlers
    // inside this loop.
    const auto sockets = std::exchange(m_sockets, {});
    for (const QPointer<QTcpSocket> &socket : sockets) {
        if (socket)
            socket->abort();
    }
}

void CuttingProxy::setRefusing(bool refusing)
{
    if (refusing) {
        m_server.close();
        return;
    }
    if (!m_server.isListening())
        m_server.listen(QHostAddress::LocalHost, m_port);
}

void CuttingProxy::accept()
{
    while (QTcpSocket *client = m_server.nextPendingConnection()) {
        ++m_connections;
        // A child of the client, so the client's deleteLater takes both ends down.
        auto *upstream = new QTcpSocket(client);
        m_sockets.append(client);
        m_sockets.append(upstream);
        // Bytes are passed on as they come; a close on either side closes both.
        connect(client, &QTcpSocket::readyRead, upstream, [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::readyRead, client, [client, upstream] { client->write(upstream->readAll()); });
        // Forwards what the client's buffer still holds by now, since readyRead only announces new
        // data.
        connect(upstream, &QTcpSocket::connected, upstream, [client, upstream] { upstream->write(client->readAll()); });
        connect(upstream, &QTcpSocket::disconnected, client, [client] { client->disconnectFromHost(); });
        connect(upstream, &QTcpSocket::errorOccurred, client, [client] { client->abort(); });
        connect(client, &QTcpSocket::disconnected, client, &QObject::deleteLater);
        connect(client, &QTcpSocket::errorOccurred, upstream, [upstream] { upstream->abort(); });
        upstream->connectToHost(QHostAddress::LocalHost, m_targetPort);
    }
}
