#pragma once

#include "remotewire.h"

#include <QByteArray>
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <vector>

class QAbstractItemModel;
class QLocalServer;
class QLocalSocket;

// The player's side of the link to the window's process: it shows the window
// the objects it shares (their properties, signals and a list model's rows)
// and runs the calls the window makes on them.
//
// The link is the app's alone. Its socket has a random name in a folder of
// the user's own (the runtime folder on Linux; a user-only named pipe on
// Windows). Of those who connect, only the process the player expects (the
// window it started) is heard, and only once its first frame holds the
// secret it was given at its start; one window at a time. Nothing is shared
// before that. A peer that breaks a rule of the link, says nothing in time
// or falls behind is ended, never the player.
class RemoteHost : public QObject
{
    Q_OBJECT

public:
    using Handler = std::function<QCoro::Task<QVariant>(const QVariantList &arguments)>;
    // The process at the other end of a connected socket; 0 where unknown.
    using PeerProcess = std::function<qint64(QLocalSocket *socket)>;

    explicit RemoteHost(PeerProcess peerProcess, QObject *parent = nullptr);
    ~RemoteHost() override;

    // Shares `object` under `name`, as a `meta` (the class the window knows
    // it as). Objects are shared before the first window connects. False,
    // and nothing shared, for a class whose calls would have to wait for an
    // answer (an invokable method that returns a value) or that has a
    // property of a type the link does not carry.
    bool share(const QByteArray &name, QObject *object, const QMetaObject *meta);
    // Answers the window's request `name`.
    void handle(const QByteArray &name, Handler handler);

    // Listens in `folder` (a bare pipe name where empty) under a name of its
    // own; false when it cannot.
    bool listen(const QString &folder);
    [[nodiscard]] QString serverName() const;
    [[nodiscard]] bool isConnected() const { return m_peer.socket && m_peer.admitted; }

    // The next window to connect is process `pid`, and its hello holds
    // `secret`; whoever else connects is refused.
    void expect(qint64 pid, QByteArray secret);
    // A fresh secret for expect().
    [[nodiscard]] static QByteArray newSecret();

    // An event for the window.
    void send(RemoteWire::EventId event, const QVariantList &arguments = {});
    template<typename Event>
    void send(Event event, const QVariantList &arguments = {})
    {
        send(RemoteWire::EventId(event), arguments);
    }

    // Bounds of the link, past which the peer is ended.
    static constexpr qint64 OutgoingLimit = 16 * 1024 * 1024;
    std::chrono::milliseconds helloTimeout{5000};
    std::chrono::milliseconds stallLimit{std::chrono::minutes(2)};

    // The name prefix of the link's sockets, for clearing what a killed
    // player left behind.
    static inline const QString NamePrefix = QStringLiteral("tav_radio_window_");

Q_SIGNALS:
    void connected();
    void disconnected();
    // The peer was ended for `reason`: its process is not to be trusted.
    void peerEnded(const QString &reason);
    void eventReceived(RemoteWire::EventId event, const QVariantList &arguments);

private:
    struct Shared;
    struct Peer
    {
        QLocalSocket *socket = nullptr;
        QByteArray buffer;
        bool admitted = false;
        // Since what was queued for it last moved (a steady clock: a change
        // of the wall clock is no stall).
        QElapsedTimer moved;
    };
    class Relay;

    void accept();
    void admit();
    void read();
    bool handleMessage(const QByteArray &message);
    void end(const QString &reason);
    void refuse(QLocalSocket *socket, const QString &reason);
    void broadcast(const QByteArray &message);
    void sendTo(const QByteArray &message);
    void relaySignal(Shared &shared, int signal, void **arguments);
    void watchModel(Shared &shared, QAbstractItemModel *model);
    void sendRows(Shared &shared, quint8 change, int first, int last, int destination);
    [[nodiscard]] QByteArray objectMessage(const Shared &shared) const;

    PeerProcess m_peerProcess;
    QLocalServer *m_server = nullptr;
    std::vector<std::unique_ptr<Shared>> m_shared;
    QHash<QByteArray, Handler> m_handlers;
    Peer m_peer;
    qint64 m_expectedPid = 0;
    QByteArray m_secret;
};
