#include "remotehost.h"
#include "corelog.h"
#include "remotevalue.h"
#include "remotewire.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QMetaMethod>
#include <QRandomGenerator>
#include <QTimer>

using RemoteWire::Kind;

namespace {

// Compared in a time that tells nothing of where they differ.
bool sameBytes(const QByteArray &a, const QByteArray &b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a.at(i) ^ b.at(i));
    return difference == 0;
}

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

RemoteHost::RemoteHost(PeerProcess peerProcess, QObject *parent)
    : QObject(parent)
    , m_peerProcess(std::move(peerProcess))
{
}

RemoteHost::~RemoteHost()
{
    if (m_peer.socket)
        m_peer.socket->disconnect(this);
}

bool RemoteHost::share(const QByteArray &name, QObject *object, const QMetaObject *meta)
{
    Q_ASSERT(object->metaObject()->inherits(meta));
    const QMetaObject *boundary = RemoteWire::boundaryOf(meta);
    // A call across the link never waits: what it would give back comes as
    // a signal or a property, as the player's state does.
    for (int i = boundary->methodCount(); i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        if (method.methodType() == QMetaMethod::Signal)
            continue;
        if (method.returnMetaType().isValid() && method.returnMetaType() != QMetaType::fromType<void>()) {
            qCWarning(lcLink).noquote() << QStringLiteral("[Link] %1 cannot be shared: %2 answers, and a call across the link never waits")
                                               .arg(QLatin1String(meta->className()), QLatin1String(method.methodSignature()));
            return false;
        }
    }
    for (int i = boundary->propertyCount(); i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!RemoteValue::canTravel(property.metaType())) {
            qCWarning(lcLink).noquote() << QStringLiteral("[Link] %1 cannot be shared: the link does not carry its %2")
                                               .arg(QLatin1String(meta->className()), QLatin1String(property.name()));
            return false;
        }
    }
    auto shared = std::make_unique<Shared>();
    shared->name = name;
    shared->object = object;
    shared->meta = meta;
    shared->boundary = boundary;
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
    return true;
}

void RemoteHost::handle(const QByteArray &name, Handler handler)
{
    m_handlers.insert(name, std::move(handler));
}

bool RemoteHost::listen(const QString &folder)
{
    delete m_server;
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    // A name nobody can guess, made again should it clash with anything
    // already there (never removed: it is not ours).
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The player's number first, so that a later start can tell what a
        // killed player left behind.
        const QString name = NamePrefix + QString::number(QCoreApplication::applicationPid()) + QLatin1Char('_')
            + QString::fromLatin1(newSecret().left(12).toHex());
        const QString full = folder.isEmpty() ? name : folder + QLatin1Char('/') + name;
        if (!folder.isEmpty() && QFileInfo::exists(full))
            continue;
        if (m_server->listen(full)) {
            connect(m_server, &QLocalServer::newConnection, this, &RemoteHost::accept);
            return true;
        }
    }
    return false;
}

QString RemoteHost::serverName() const
{
    return m_server ? m_server->fullServerName() : QString();
}

QByteArray RemoteHost::newSecret()
{
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    return secret;
}

void RemoteHost::expect(qint64 pid, QByteArray secret)
{
    m_expectedPid = pid;
    m_secret = std::move(secret);
}

void RemoteHost::refuse(QLocalSocket *socket, const QString &reason)
{
    qCWarning(lcLink).noquote() << QStringLiteral("[Link] A connection was refused: ") + reason;
    socket->abort();
    socket->deleteLater();
}

void RemoteHost::accept()
{
    while (QLocalSocket *socket = m_server->nextPendingConnection()) {
        socket->setParent(this);
        const qint64 pid = m_peerProcess ? m_peerProcess(socket) : 0;
        if (m_expectedPid == 0 || m_secret.isEmpty() || pid != m_expectedPid) {
            refuse(socket, m_peer.socket && m_peer.admitted ? QStringLiteral("process %1 is not the window, which is connected").arg(pid)
                                                            : QStringLiteral("process %1 is not the window the player started").arg(pid));
            continue;
        }
        if (m_peer.socket) {
            refuse(socket, QStringLiteral("a window is already connected"));
            continue;
        }
        m_peer = Peer{};
        m_peer.socket = socket;
        connect(socket, &QLocalSocket::readyRead, this, &RemoteHost::read);
        connect(socket, &QLocalSocket::bytesWritten, this, [this, socket] {
            if (m_peer.socket == socket)
                m_peer.moved.start();
        });
        connect(socket, &QLocalSocket::disconnected, this, [this, socket] {
            if (m_peer.socket != socket)
                return;
            const bool wasAdmitted = m_peer.admitted;
            m_peer = Peer{};
            socket->deleteLater();
            if (wasAdmitted)
                Q_EMIT disconnected();
        });
        QTimer::singleShot(helloTimeout, socket, [this, socket] {
            if (m_peer.socket == socket && !m_peer.admitted)
                end(QStringLiteral("it said nothing in time"));
        });
        // Some of it may already be here.
        read();
    }
}

void RemoteHost::admit()
{
    // The secret is for one start.
    m_secret.clear();
    m_expectedPid = 0;
    m_peer.admitted = true;
    m_peer.moved.start();
    for (const auto &shared : m_shared)
        sendTo(objectMessage(*shared));
    sendTo(RemoteWire::message([](QDataStream &out) { out << quint8(Kind::Ready); }));
    if (m_peer.admitted)
        Q_EMIT connected();
}

void RemoteHost::end(const QString &reason)
{
    QLocalSocket *socket = std::exchange(m_peer.socket, nullptr);
    if (!socket)
        return;
    const bool wasAdmitted = m_peer.admitted;
    m_peer = Peer{};
    qCWarning(lcLink).noquote() << QStringLiteral("[Link] The window's link was ended: ") + reason;
    socket->disconnect(this);
    socket->abort();
    socket->deleteLater();
    Q_EMIT peerEnded(reason);
    if (wasAdmitted)
        Q_EMIT disconnected();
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
    if (!isConnected() || !shared.object)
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
    if (!isConnected() || !shared.model)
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

void RemoteHost::send(RemoteWire::EventId event, const QVariantList &arguments)
{
    broadcast(RemoteWire::event(event, arguments));
}

void RemoteHost::broadcast(const QByteArray &message)
{
    if (isConnected())
        sendTo(message);
}

void RemoteHost::sendTo(const QByteArray &message)
{
    QLocalSocket *socket = m_peer.socket;
    if (!socket)
        return;
    // A window that does not read (stopped, or hung) would have the player
    // queue for it without end: past its bounds it is ended.
    const qint64 queued = socket->bytesToWrite();
    if (queued + message.size() > OutgoingLimit) {
        end(QStringLiteral("it fell %1 bytes behind").arg(queued));
        return;
    }
    if (queued > 0 && m_peer.moved.hasExpired(stallLimit.count())) {
        end(QStringLiteral("it has read nothing for %1 s").arg(stallLimit.count() / 1000));
        return;
    }
    if (queued == 0)
        m_peer.moved.start();
    socket->write(RemoteWire::frame(message));
}

void RemoteHost::read()
{
    QLocalSocket *socket = m_peer.socket;
    if (!socket)
        return;
    // Until it is admitted, the peer's hello is all it may send.
    const quint32 limit = m_peer.admitted ? RemoteWire::WindowFrameLimit : RemoteWire::HelloLimit;
    m_peer.buffer += socket->read(qint64(limit) + 4 - m_peer.buffer.size());
    QList<QByteArray> messages;
    if (!RemoteWire::takeFrames(m_peer.buffer, messages, limit)) {
        end(QStringLiteral("a frame over %1 bytes").arg(limit));
        return;
    }
    for (const QByteArray &message : std::as_const(messages)) {
        if (m_peer.socket != socket)
            return;
        if (!handleMessage(message)) {
            end(QStringLiteral("a message the link does not define"));
            return;
        }
    }
    // More than one frame's worth may be waiting.
    if (m_peer.socket == socket && socket->bytesAvailable() > 0)
        QMetaObject::invokeMethod(this, &RemoteHost::read, Qt::QueuedConnection);
}

bool RemoteHost::handleMessage(const QByteArray &message)
{
    QDataStream in(message);
    in.setVersion(RemoteWire::StreamVersion);
    quint8 kind = 0;
    in >> kind;
    if (!m_peer.admitted) {
        QByteArray secret;
        in >> secret;
        const bool holds = kind == quint8(Kind::Hello) && in.status() == QDataStream::Ok && in.atEnd()
            && secret.size() == m_secret.size() && !m_secret.isEmpty()
            && sameBytes(secret, m_secret);
        if (!holds) {
            end(QStringLiteral("its hello did not hold the secret of its start"));
            return true;
        }
        admit();
        return true;
    }
    if (kind == quint8(Kind::Event)) {
        RemoteWire::EventId event = 0;
        QVariantList arguments;
        if (!RemoteWire::readEvent(in, event, arguments))
            return false;
        Q_EMIT eventReceived(event, arguments);
        return true;
    }
    quint64 callId = 0;
    QByteArray name;
    in >> callId >> name;
    if (kind == quint8(Kind::Request)) {
        const QVariant raw = RemoteValue::read(in);
        const auto handler = m_handlers.constFind(name);
        if (in.status() != QDataStream::Ok || !in.atEnd() || handler == m_handlers.constEnd()
            || raw.metaType() != QMetaType::fromType<QVariantList>())
            return false;
        QPointer<QLocalSocket> to(m_peer.socket);
        QCoro::connect(handler.value()(raw.toList()), this, [this, to, callId](const QVariant &value) {
            if (to && to == m_peer.socket)
                sendTo(RemoteWire::reply(callId, value));
        });
        return true;
    }
    if (kind != quint8(Kind::Call))
        return false;
    qint32 methodIndex = -1;
    in >> methodIndex;
    const QVariant rawArguments = RemoteValue::read(in);
    const auto found = std::find_if(
        m_shared.cbegin(), m_shared.cend(), [&name](const auto &shared) { return shared->name == name; });
    if (in.status() != QDataStream::Ok || !in.atEnd() || found == m_shared.cend()
        || rawArguments.metaType() != QMetaType::fromType<QVariantList>())
        return false;
    const Shared &shared = **found;
    // Gone already (the app is ending): nothing to call.
    if (!shared.object)
        return true;
    const QVariantList raw = rawArguments.toList();
    const int absolute = shared.boundary->methodCount() + methodIndex;
    if (methodIndex < 0 || absolute >= shared.meta->methodCount())
        return false;
    const QMetaMethod method = shared.meta->method(absolute);
    if (method.methodType() == QMetaMethod::Signal || method.parameterCount() != raw.size())
        return false;
    QVariantList arguments;
    std::vector<void *> argv(size_t(raw.size()) + 1, nullptr);
    arguments.reserve(raw.size());
    for (qsizetype i = 0; i < raw.size(); ++i)
        arguments.append(RemoteValue::as(raw.at(i), method.parameterMetaType(int(i))));
    for (qsizetype i = 0; i < arguments.size(); ++i)
        argv[size_t(i) + 1] = RemoteValue::pointerFor(arguments[i], method.parameterMetaType(int(i)));
    // Shared classes return nothing (share() sees to it): no answer is sent.
    QMetaObject::metacall(shared.object, QMetaObject::InvokeMetaMethod, absolute, argv.data());
    return true;
}
