#pragma once

#include <QLocalServer>
#include <QObject>
#include <QStringList>

#include <chrono>

// One running copy per user. The first start listens on a local socket (a
// named pipe on Windows, a user-only socket in the runtime folder on Linux);
// a later start hands its arguments over as one UTF-8 JSON array and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype MaxMessageBytes = 16384;
    static inline const QString Name = QStringLiteral("tav_radio_player_instance");

    // `serverName` as QLocalServer takes it; this system's own when empty.
    explicit SingleInstance(QString serverName = {}, QObject *parent = nullptr);

    enum class Role { First, Later };
    // Hands `arguments` to a running copy (Later), or starts listening (First).
    Role claim(const QStringList &arguments);

    // How long a connection may take to say its piece.
    std::chrono::milliseconds readTimeout{2000};

    // The message for `arguments`; arguments that would make it too long
    // are left off from the end.
    [[nodiscard]] static QByteArray messageFor(const QStringList &arguments);
    // The arguments in a message; nothing when it is not a JSON array of
    // fewer than MaxMessageBytes bytes.
    [[nodiscard]] static std::optional<QStringList> argumentsIn(const QByteArray &message);

    // The socket's name on this system (chosen per system in CMake).
    [[nodiscard]] static QString systemServerName();

Q_SIGNALS:
    // A later start handed over with these arguments.
    void handedOver(QStringList arguments);

private:
    bool sendToRunning(const QStringList &arguments);
    void accept();

    QString m_serverName;
    QLocalServer m_server;
};
