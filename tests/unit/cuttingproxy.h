#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpServer>

class QTcpSocket;

// A loopback TCP proxy in front of a server that a test can cut: drop every
// connection at once, or refuse new ones for a while, as a flaky network or a
// restarting station would.
class CuttingProxy : public QObject
{
    Q_OBJECT

public:
    CuttingProxy(quint16 targetPort, QObject *parent = nullptr);

    [[nodiscard]] QString baseUrl() const;
    [[nodiscard]] int connectionsMade() const { return m_connections; }

    // Closes every connection passing through now.
    void cutAll();
    // While refusing, connection attempts fail at once (nothing listens).
    void setRefusing(bool refusing);

private:
    void accept();

    quint16 m_targetPort;
    quint16 m_port = 0;
    QTcpServer m_server;
    QList<QPointer<QTcpSocket>> m_sockets;
    int m_connections = 0;
};
