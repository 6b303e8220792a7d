#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QLocalServer;
class QLocalSocket;

// The player's side of the link to the window's process: it shows the window
// the objects it shares (their properties, signals and a list model's rows)
// and runs the calls the window makes on them. Only a process of the same
// user reaches the socket.
class RemoteHost : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QCoro::Task<QVariant>(const QVariantList &arguments)>;

    explicit RemoteHost(QObject *parent = nullptr);
    ~RemoteHost() override;

    // Shares `object` under `name`, as a `meta` (the class the window knows
    // it as). Objects are shared before the first window connects.
    void share(const QByteArray &name, QObject *object, const QMetaObject *meta);
    // Answers the window's request `name`.
    void handle(const QByteArray &name, Handler handler);

    // Listens on `serverName`; false when it cannot.
    bool listen(const QString &serverName);
    [[nodiscard]] QString serverName() const;
    [[nodiscard]] bool isConnected() const { return !m_peers.isEmpty(); }

    // An event for every connected window.
    void send(const QByteArray &event, const QVariantList &arguments = {});

Q_SIGNALS:
    void connected();
    void disconnected();
    void eventReceived(const QByteArray &event, const QVariantList &arguments);

private:
    struct Shared;
    struct Peer
    {
        QLocalSocket *socket = nullptr;
        QByteArray buffer;
    };
    class Relay;

    void accept();
    void read(Peer &peer);
    void handleMessage(QLocalSocket *socket, const QByteArray &message);
    void broadcast(const QByteArray &message);
    void sendTo(QLocalSocket *socket, const QByteArray &message);
    void relaySignal(Shared &shared, int signal, void **arguments);
    void watchModel(Shared &shared, QAbstractItemModel *model);
    void sendRows(Shared &shared, quint8 change, int first, int last, int destination);
    [[nodiscard]] QByteArray objectMessage(const Shared &shared) const;

    QLocalServer *m_server = nullptr;
    std::vector<std::unique_ptr<Shared>> m_shared;
    QHash<QByteArray, Handler> m_handlers;
    QList<Peer> m_peers;
};
