#pragma once

#include <QLocalServer>
#include <QLockFile>
#include <QObject>
#include <QStringList>

#include <chrono>

// One running copy per user. The claim is a lock file held for the whole
// run (in the user's runtime folder on Linux, the user's temporary folder on
// Windows): taking it is atomic, so of two starts at the same moment exactly
// one runs, and a copy that was killed leaves a lock the next start takes
// over. The copy that holds it listens on a local socket (a named pipe on
// Windows, a user-only socket in the runtime folder on Linux); a later start
// hands its arguments over as one UTF-8 JSON array and ends.
class SingleInstance : public QObject
{
    Q_OBJECT

public:
    static constexpr qsizetype MaxMessageBytes = 16384;
    static inline const QString Name = QStringLiteral("tav_radio_player_instance");

    // `serverName` as QLocalServer takes it, this system's own when empty;
    // `lockPath` the claim's file: when empty, this system's own for its own
    // name, and beside any other name (in the temporary folder for a bare one).
    explicit SingleInstance(QString serverName = {}, QString lockPath = {}, QObject *parent = nullptr);

    enum class Role { First, Later };
    // Hands `arguments` to a running copy (Later), or takes the claim and
    // starts listening (First).
    Role claim(const QStringList &arguments);

    // How long a connection may take to say its piece.
    std::chrono::milliseconds readTimeout{2000};
    // How long a later start waits for the copy holding the claim to listen
    // (it may have taken the claim a moment ago).
    std::chrono::milliseconds handOverTimeout{10'000};

    // The message for `arguments`; arguments that would make it too long
    // are left off from the end.
    [[nodiscard]] static QByteArray messageFor(const QStringList &arguments);
    // The arguments in a message; nothing when it is not a JSON array of
    // fewer than MaxMessageBytes bytes.
    [[nodiscard]] static std::optional<QStringList> argumentsIn(const QByteArray &message);

    // The socket's name and the claim's file on this system (chosen per
    // system in CMake).
    [[nodiscard]] static QString systemServerName();
    [[nodiscard]] static QString systemLockPath();

Q_SIGNALS:
    // A later start handed over with these arguments.
    void handedOver(QStringList arguments);

private:
    bool sendToRunning(const QStringList &arguments);
    void accept();

    QString m_serverName;
    QString m_lockPath;
    QLockFile m_lock;
    QLocalServer m_server;
};
