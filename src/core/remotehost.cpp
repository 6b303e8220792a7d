#include "remotehost.h"
#include "remotevalue.h"
#include "remotewire.h"

#include <QAbstractItemModel>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>

using RemoteWire::Kind;

namespace {

QList<int> sortedRoles(const QAbstractItemModel *model)
{
    QList<int> roles = model->roleNames().keys();
    std::sort(roles.begin(), roles.end());
    return roles;
}

void writeRows(QDataStream &out, const QAbstractItemModel *model, const QList<int> &roles, int first, int last)
{
    out << qint32(last - first + 1);
    for (int row = first; row <= last; ++row) {
        const QModelIndex index = model->index(row, 0);
        for (int role : roles)
            RemoteValue::write(out, model->data(index, role));
    }
}

} // namespace

struct RemoteHost::Shared
{
    QByteArray name;
    QPointer<QObject> object;
    const QMetaObject *meta = nullptr;
    const QMetaObject *boundary = nullptr;
    QAbstractItemModel *model = nullptr;
    QList<int> roles;
    std::unique_ptr<QObject> relay;
};

// Hears every signal of one shared object: its methods' indexes past
// QObject's are the object's own signals, counted from the boundary.
class RemoteHost::Relay : public QObject
{
public:
    Relay(RemoteHost *host, Shared *shared)
        : m_host(host)
        , m_shared(shared)
    {
    }

    int qt_metacall(QMetaObject::Call call, int id, void **arguments) override
    {
        id = QObject::qt_metacall(call, id, arguments);
        if (id < 0 || call != QMetaObject::InvokeMetaMethod)
            return id;
        m_host->relaySignal(*m_shared, id, arguments);
        return -1;
    }

private:
    RemoteHost *m_host;
    Shared *m_shared;
};

RemoteHost::RemoteHost(QObject *parent)
    : QObject(parent)
{
}

RemoteHost::~RemoteHost()
{
    for (Peer &peer : m_peers)
        peer.socket->disconnect(this);
}

void RemoteHost::share(const QByteArray &name, QObject *object, const QMetaObject *meta)
{
    Q_ASSERT(object->metaObject()->inherits(meta));
    auto shared = std::make_unique<Shared>();
    shared->name = name;
    shared->object = object;
    shared->meta = meta;
    shared->boundary = RemoteWire::boundaryOf(meta);
    shared->relay = std::make_unique<Relay>(this, shared.get());
    const int first = shared->boundary->methodCount();
    const int receiverBase = QObject::staticMetaObject.methodCount();
    for (int i = first; i < meta->methodCount(); ++i) {
        if (meta->method(i).methodType() == QMetaMethod::Signal)
            QMetaObject::connect(object, i, shared->relay.get(), receiverBase + (i - first), Qt::DirectConnection);
    }
    if (auto *model = qobject_cast<QAbstractItemModel *>(object))
        watchModel(*shared, model);
    m_shared.push_back(std::move(shared));
}

void RemoteHost::handle(const QByteArray &name, Handler handler)
{
    m_handlers.insert(name, std::move(handler));
}

bool RemoteHost::listen(const QString &serverName)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    QLocalServer::removeServer(serverName);
    if (!m_server->listen(serverName))
        return false;
    connect(m_server, &QLocalServer::newConnection, this, &RemoteHost::accept);
    return true;
}

QString RemoteHost::serverName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

void RemoteHost::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        m_peers.append(Peer{socket, {}});
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            for (Peer &peer : m_peers) {
                if (peer.socket == socket) {
                    read(peer);
                    return;
                }
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            m_peers.removeIf([socket](const Peer &peer) { return peer.socket == socket; });
            socket->deleteLater();
            Q_EMIT disconnected();
        });
        for (const auto &shared : m_shared)
            sendTo(socket, objectMessage(*shared));
        QByteArray ready;
        QDataStream out(&ready, QIODevice::WriteOnly);
        out.setVersion(RemoteWire::StreamVersion);
        out << quint8(Kind::Ready);
        sendTo(socket, ready);
        Q_EMIT connected();
    }
}

QByteArray RemoteHost::objectMessage(const Shared &shared) const
{
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(RemoteWire::StreamVersion);
    out << quint8(Kind::Object) << shared.name;
    const int first = shared.boundary->propertyCount();
    out << qint32(shared.meta->propertyCount() - first);
    for (int i = first; i < shared.meta->propertyCount(); ++i)
        RemoteValue::write(out, shared.object ? shared.meta->property(i).read(shared.object) : QVariant());
    out << bool(shared.model);
    if (shared.model) {
        const QHash<int, QByteArray> names = shared.model->roleNames();
        out << qint32(shared.roles.size());
        for (int role : shared.roles)
            out << qint32(role) << names.value(role);
        writeRows(out, shared.model, shared.roles, 0, shared.model->rowCount() - 1);
    }
    return message;
}

void RemoteHost::relaySignal(Shared &shared, int signal, void **arguments)
{
    if (m_peers.isEmpty() || !shared.object)
        return;
    const int absolute = shared.boundary->methodCount() + signal;
    const QMetaMethod method = shared.meta->method(absolute);
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(RemoteWire::StreamVersion);
    out << quint8(Kind::Signal) << shared.name << qint32(signal);
    // The properties this signal notifies, read now.
    QList<int> notified;
    const int first = shared.boundary->propertyCount();
    for (int i = first; i < shared.meta->propertyCount(); ++i) {
        if (shared.meta->property(i).notifySignalIndex() == absolute)
            notified.append(i);
    }
    out << qint32(notified.size());
    for (int i : notified) {
        out << qint32(i - first);
        RemoteValue::write(out, shared.meta->property(i).read(shared.object));
    }
    out << qint32(method.parameterCount());
    for (int i = 0; i < method.parameterCount(); ++i)
        RemoteValue::write(out, RemoteValue::fromPointer(method.parameterMetaType(i), arguments[i + 1]));
    broadcast(message);
}

void RemoteHost::watchModel(Shared &shared, QAbstractItemModel *model)
{
    shared.model = model;
    shared.roles = sortedRoles(model);
    Shared *s = &shared;
    using Change = RemoteWire::RowChange;
    connect(model, &QAbstractItemModel::modelReset, this, [this, s] { sendRows(*s, quint8(Change::Reset), 0, -1, 0); });
    connect(model, &QAbstractItemModel::layoutChanged, this, [this, s] { sendRows(*s, quint8(Change::Reset), 0, -1, 0); });
    connect(model, &QAbstractItemModel::rowsInserted, this,
        [this, s](const QModelIndex &, int first, int last) { sendRows(*s, quint8(Change::Inserted), first, last, 0); });
    connect(model, &QAbstractItemModel::rowsRemoved, this,
        [this, s](const QModelIndex &, int first, int last) { sendRows(*s, quint8(Change::Removed), first, last, 0); });
    connect(model, &QAbstractItemModel::rowsMoved, this,
        [this, s](const QModelIndex &, int first, int last, const QModelIndex &, int destination) {
            sendRows(*s, quint8(Change::Moved), first, last, destination);
        });
    connect(model, &QAbstractItemModel::dataChanged, this, [this, s](const QModelIndex &from, const QModelIndex &to) {
        sendRows(*s, quint8(Change::Changed), from.row(), to.row(), 0);
    });
}

void RemoteHost::sendRows(Shared &shared, quint8 change, int first, int last, int destination)
{
    if (m_peers.isEmpty() || !shared.model)
        return;
    QByteArray message;
    QDataStream out(&message, QIODevice::WriteOnly);
    out.setVersion(RemoteWire::StreamVersion);
    out << quint8(Kind::Rows) << shared.name << change << qint32(first) << qint32(last) << qint32(destination);
    using Change = RemoteWire::RowChange;
    if (change == quint8(Change::Reset))
        writeRows(out, shared.model, shared.roles, 0, shared.model->rowCount() - 1);
    else if (change == quint8(Change::Inserted) || change == quint8(Change::Changed))
        writeRows(out, shared.model, shared.roles, first, last);
    broadcast(message);
}

void RemoteHost::send(const QByteArray &event, const QVariantList &arguments)
{
    broadcast(RemoteWire::event(event, arguments));
}

void RemoteHost::broadcast(const QByteArray &message)
{
    for (const Peer &peer : std::as_const(m_peers))
        sendTo(peer.socket, message);
}

void RemoteHost::sendTo(QLocalSocket *socket, const QByteArray &message)
{
    socket->write(RemoteWire::frame(message));
}

void RemoteHost::read(Peer &peer)
{
    peer.buffer += peer.socket->readAll();
    QList<QByteArray> messages;
    QLocalSocket *socket = peer.socket;
    if (!RemoteWire::takeFrames(peer.buffer, messages)) {
        socket->abort();
        return;
    }
    // A message may end the peer (an exit): the socket is kept until the loop turns.
    for (const QByteArray &message : std::as_const(messages))
        handleMessage(socket, message);
}

void RemoteHost::handleMessage(QLocalSocket *socket, const QByteArray &message)
{
    QDataStream in(message);
    in.setVersion(RemoteWire::StreamVersion);
    quint8 kind = 0;
    in >> kind;
    if (kind == quint8(Kind::Event)) {
        QByteArray event;
        QVariantList arguments;
        if (RemoteWire::readEvent(in, event, arguments))
            Q_EMIT eventReceived(event, arguments);
        return;
    }
    quint64 callId = 0;
    QByteArray name;
    in >> callId >> name;
    if (kind == quint8(Kind::Request)) {
        const QVariantList arguments = RemoteValue::read(in).toList();
        const auto handler = m_handlers.constFind(name);
        if (in.status() != QDataStream::Ok || handler == m_handlers.constEnd())
            return;
        QPointer<QLocalSocket> to(socket);
        QCoro::connect(handler.value()(arguments), this, [this, to, callId](const QVariant &value) {
            if (to)
                sendTo(to, RemoteWire::reply(callId, value));
        });
        return;
    }
    if (kind != quint8(Kind::Call))
        return;
    qint32 methodIndex = -1;
    in >> methodIndex;
    const QVariantList raw = RemoteValue::read(in).toList();
    const auto found = std::find_if(
        m_shared.cbegin(), m_shared.cend(), [&name](const auto &shared) { return shared->name == name; });
    if (in.status() != QDataStream::Ok || found == m_shared.cend() || !(*found)->object)
        return;
    const Shared &shared = **found;
    const int absolute = shared.boundary->methodCount() + methodIndex;
    if (methodIndex < 0 || absolute >= shared.meta->methodCount())
        return;
    const QMetaMethod method = shared.meta->method(absolute);
    if (method.methodType() == QMetaMethod::Signal || method.parameterCount() != raw.size())
        return;
    QVariantList arguments;
    std::vector<void *> argv(size_t(raw.size()) + 1, nullptr);
    arguments.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i)
        arguments.append(RemoteValue::as(raw.at(i), method.parameterMetaType(int(i))));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        argv[size_t(i) + 1] = RemoteValue::pointerFor(arguments[i], method.parameterMetaType(int(i)));
    QVariant result;
    if (method.returnMetaType().isValid() && method.returnMetaType() != QMetaType::fromType<void>()) {
        if (method.returnMetaType() != QMetaType::fromType<QVariant>())
            result = QVariant(method.returnMetaType());
        argv[0] = RemoteValue::pointerFor(result, method.returnMetaType());
    }
    QPointer<QLocalSocket> to(socket);
    QMetaObject::metacall(shared.object, QMetaObject::InvokeMetaMethod, absolute, argv.data());
    if (callId != 0 && to)
        sendTo(to, RemoteWire::reply(callId, result));
}
