#include "singleinstance.h"
#include "desktoplog.h"
#include "foreground.h"

#include "core/logtext.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocalSocket>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include <memory>

namespace {

const LogTag logLine(lcDesktop, "Main");

constexpr int ConnectMs = 500;
// A first copy that is alive takes a message at once; this bounds how long a
// loaded machine may take to pass it through.
constexpr int HandOverMs = 5000;

} // namespace

SingleInstance::SingleInstance(QString serverName, QString lockPath, QObject *parent)
    : QObject(parent)
    , m_serverName(serverName.isEmpty() ? systemServerName() : serverName)
    , m_lockPath(!lockPath.isEmpty()   ? lockPath
                  : serverName.isEmpty() ? systemLockPath()
                                         : QDir::temp().filePath(serverName) + QStringLiteral(".lock"))
    , m_lock(m_lockPath)
{
    // Held for the whole run, however long: never taken over for its age,
    // only when the process that holds it is gone.
    m_lock.setStaleLockTime(0);
    m_server.setSocketOptions(QLocalServer::UserAccessOption);
    m_server.setMaxPendingConnections(8);
    connect(&m_server, &QLocalServer::newConnection, this, &SingleInstance::accept);
}

QByteArray SingleInstance::messageFor(const QStringList &arguments)
{
    QStringList kept = arguments;
    QByteArray message = QJsonDocument(QJsonArray::fromStringList(kept)).toJson(QJsonDocument::Compact);
    while (message.size() >= MaxMessageBytes && !kept.isEmpty()) {
        kept.removeLast();
        message = QJsonDocument(QJsonArray::fromStringList(kept)).toJson(QJsonDocument::Compact);
    }
    return message;
}

std::optional<QStringList> SingleInstance::argumentsIn(const QByteArray &message)
{
    if (message.size() >= MaxMessageBytes)
        return std::nullopt;
    // What comes before the first zero byte is the message.
    const QByteArray text = message.left(message.indexOf('\0') < 0 ? message.size() : message.indexOf('\0'));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError || !document.isArray())
        return std::nullopt;
    QStringList arguments;
    for (const QJsonValue &value : document.array()) {
        // Anything but text is taken in its JSON form: [1] gives "1".
        const QByteArray json = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
        arguments.append(value.isString() ? value.toString() : QString::fromUtf8(json.mid(1).chopped(1)));
    }
    return arguments;
}

SingleInstance::Role SingleInstance::claim(const QStringList &arguments)
{
    QElapsedTimer waited;
    waited.start();
    while (!m_lock.tryLock(0)) {
        if (m_lock.error() != QLockFile::LockFailedError) {
            // No claim can be made here (no folder, no rights): run rather
            // than refuse to start at all, and say so.
            logLine.warning(QStringLiteral("Could not take %1; running without it").arg(m_lockPath));
            break;
        }
        // Another copy holds the claim: running, or starting and not yet
        // listening. Hand over as soon as it answers.
        if (sendToRunning(arguments))
            return Role::Later;
        // Or it is a claim whose holder is gone, though the lock file took it
        // for running: its process number was given out again, to this very
        // process or to one whose name cannot be read (a system process
        // under Windows, any under Wine). A live holder keeps its file locked
        // from before it writes it (shared for reading only on Windows, an
        // flock on Linux), so a written claim that can be removed was left.
        qint64 pid = 0;
        QString host;
        QString application;
        if (m_lock.getLockInfo(&pid, &host, &application) && m_lock.removeStaleLockFile()) {
            logLine(QStringLiteral("Took over a claim left by process %1, which is gone").arg(pid));
            continue;
        }
        if (waited.elapsed() > handOverTimeout.count()) {
            logLine.warning(QStringLiteral("The running copy does not answer; ending this start"));
            return Role::Later;
        }
        QThread::msleep(50);
    }
    // The claim is ours: whatever stands at the socket's name was left by a
    // copy that is gone.
    if (m_server.listen(m_serverName))
        return Role::First;
    if (m_server.serverError() == QAbstractSocket::AddressInUseError) {
        QLocalServer::removeServer(m_serverName);
        if (m_server.listen(m_serverName))
            return Role::First;
    }
    logLine.warning(QStringLiteral("Could not listen for other starts: ") + m_server.errorString());
    return Role::First;
}

bool SingleInstance::sendToRunning(const QStringList &arguments)
{
    QLocalSocket socket;
    // Opened for reading too: a write-only socket on a named pipe was seen
    // closing before its message was out (under Wine, on a loaded machine).
    socket.connectToServer(m_serverName);
    if (!socket.waitForConnected(ConnectMs))
        return false;
    // This start is the one the listener just clicked: it lets the copy it
    // hands over to bring its window forward (Windows asks that of the
    // process in front).
    allowServerForeground(&socket);
    socket.write(messageFor(arguments));
    socket.waitForBytesWritten(HandOverMs);
    socket.disconnectFromServer();
    if (socket.state() != QLocalSocket::UnconnectedState)
        socket.waitForDisconnected(ConnectMs);
    return true;
}

void SingleInstance::accept()
{
    while (QLocalSocket *socket = m_server.nextPendingConnection()) {
        struct Connection
        {
            QByteArray bytes;
            bool done = false;
        };
        auto connection = std::make_shared<Connection>();
        auto *deadline = new QTimer(socket);
        auto finish = [this, socket, connection, deadline](bool complete) {
            if (connection->done)
                return;
            connection->done = true;
            deadline->stop();
            if (complete) {
                if (const std::optional<QStringList> arguments = argumentsIn(connection->bytes)) {
                    logLine(QStringLiteral("Another start handed over its arguments: ")
                        + LogText::brief(QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(*arguments))
                                                                   .toJson(QJsonDocument::Compact))));
                    Q_EMIT handedOver(*arguments);
                } else {
                    logLine(QStringLiteral("Ignored a message from another start that is not a list of arguments"));
                }
            }
            socket->abort();
            socket->deleteLater();
        };
        // At most one message's worth, and only for a while.
        auto take = [socket, connection] {
            connection->bytes.append(socket->read(MaxMessageBytes - connection->bytes.size()));
            return connection->bytes.size() < MaxMessageBytes;
        };
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, this, [finish] {
            logLine(QStringLiteral("Dropped another start that said nothing in time"));
            finish(false);
        });
        connect(socket, &QLocalSocket::readyRead, this, [take, finish] {
            if (!take()) {
                logLine(QStringLiteral("Ignored an oversized message from another start"));
                finish(false);
            }
        });
        connect(socket, &QLocalSocket::disconnected, this, [take, finish] { finish(take()); });
        deadline->start(readTimeout);
        if (socket->state() != QLocalSocket::ConnectedState)
            finish(take()); // it came and went before we looked
    }
}
