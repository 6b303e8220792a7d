#include "privatebus.h"

#include <QDBusArgument>
#include <QDBusConnectionInterface>

// A map that came over the bus is still packed in a QDBusArgument and must be demarshalled; a
// plain map is taken as it is.
QVariantMap mapArgument(const QVariant &argument)
{
    if (argument.canConvert<QDBusArgument>())
        return qdbus_cast<QVariantMap>(argument.value<QDBusArgument>());
    return argument.toMap();
}

PrivateBus::PrivateBus()
{
    m_daemon.start(QStringLiteral("dbus-daemon"),
        {QStringLiteral("--session"), QStringLiteral("--nofork"), QStringLiteral("--nosyslog"),
            QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(10'000))
        return;
    // The daemon prints its address once it listens.
    while (!m_daemon.canReadLine() && m_daemon.state() == QProcess::Running)
        m_daemon.waitForReadyRead(30'000);
    // If the daemon ended without printing, the line is empty and isUp() stays false.
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus()
{
    // Qt keeps connections by name for the whole process; a name left behind would hand the old
    // connection to a later connect().
    for (const QString &name : std::as_const(m_names))
        QDBusConnection::disconnectFromBus(name);
    m_daemon.terminate();
    m_daemon.waitForFinished(10'000);
}

QDBusConnection PrivateBus::connect(const QString &name)
{
    m_names.append(name);
    return QDBusConnection::connectToBus(m_address, name);
}

BusStandIn::BusStandIn(QDBusConnection connection, const QString &service, const QString &path)
    : m_connection(std::move(connection))
    , m_service(service)
    , m_path(path)
{
    // The object is registered before the name is claimed, so whoever sees the name finds it
    // answering.
    m_registered = m_connection.isConnected()
        && m_connection.registerVirtualObject(path, this, QDBusConnection::SubPath)
        && m_connection.registerService(service);
}

BusStandIn::~BusStandIn()
{
    m_connection.unregisterObject(m_path);
    m_connection.unregisterService(m_service);
}

void BusStandIn::answer(const QString &member, Answer answer)
{
    QMutexLocker locker(&m_lock);
    m_answers.insert(member, std::move(answer));
}

void BusStandIn::refuse(const QString &member, const QString &errorName)
{
    QMutexLocker locker(&m_lock);
    m_refusals.insert(member, errorName);
}

void BusStandIn::setHoldingAnswers(bool holding)
{
    QMutexLocker locker(&m_lock);
    m_holding = holding;
}

void BusStandIn::answerHeld()
{
    // Swapped out under the lock but sent after it, because replyTo() takes the same non-recursive
    // mutex. Holding stays on, so later calls still queue.
    QList<QDBusMessage> held;
    {
        QMutexLocker locker(&m_lock);
        held.swap(m_held);
    }
    for (const QDBusMessage &message : std::as_const(held))
        m_connection.send(replyTo(message));
}

void BusStandIn::unregister()
{
    m_connection.unregisterService(m_service);
}

QList<BusStandIn::Call> BusStandIn::calls() const
{
    QMutexLocker locker(&m_lock);
    return m_calls;
}

QList<BusStandIn::Call> BusStandIn::callsTo(const QString &member) const
{
    QList<Call> found;
    for (const Call &call : calls()) {
        if (call.member == member)
            found.append(call);
    }
    return found;
}

QString BusStandIn::introspect(const QString &) const
{
    return {};
}

bool BusStandIn::handleMessage(const QDBusMessage &message, const QDBusConnection &connection)
{
    if (message.type() != QDBusMessage::MethodCallMessage)
        return false;
    const Call call{message.path(), message.interface(), message.member(), message.arguments()};
    if (m_onCall)
        m_onCall(call);
    QMutexLocker locker(&m_lock);
    // Recorded before the reply is sent, so a caller that has its answer finds the call in
    // calls().
    m_calls.append(call);
    if (m_holding) {
        m_held.append(message);
        return true;
    }
    locker.unlock();
    connection.send(replyTo(message));
    return true;
}

QDBusMessage BusStandIn::replyTo(const QDBusMessage &message) const
{
    QMutexLocker locker(&m_lock);
    // A refusal wins over an answer for the same member. Both are looked up when the reply is
    // built, so a held call gets the script as it stands at answerHeld().
    if (m_refusals.contains(message.member()))
        return message.createErrorReply(m_refusals.value(message.member()), QStringLiteral("refused by the test"));
    const Answer answer = m_answers.value(message.member());
    locker.unlock();
    if (!answer)
        return message.createErrorReply(QDBusError::UnknownMethod, QStringLiteral("no such method here"));
    return message.createReply(answer(message));
}
