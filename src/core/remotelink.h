#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QVariantList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <memory>

class QLocalSocket;
class QMetaMethod;

// The window's side of the link to the player's process: every object the
// player shares has a mirror here, an object with the same properties,
// signals and invokable methods as the shared one, which the screens use as
// they would the object itself. A property reads what the player last sent;
// a signal is heard as the player's object gives it; a call is made on the
// player's object. A call that returns a value waits for its answer.
class RemoteLink : public QObject
{
    Q_OBJECT

public:
    explicit RemoteLink(QObject *parent = nullptr);
    ~RemoteLink() override;

    // Connects and takes in every object the player shares; false when the
    // player does not answer within `timeout`.
    bool open(const QString &serverName, std::chrono::milliseconds timeout);
    [[nodiscard]] bool isConnected() const;

    // The mirror of the object shared under `name`, made as a `meta` (the
    // class the player shares it as); null when the player shares no such
    // object. Made on first use and kept with the link.
    QObject *object(const QByteArray &name, const QMetaObject *meta);

    // The answer to the player's request `name`; an invalid value when the
    // player goes before it answers.
    QCoro::Task<QVariant> request(const QByteArray &name, QVariantList arguments = {});
    // An event for the player.
    void send(const QByteArray &event, const QVariantList &arguments = {});

    // How long a call that returns a value waits for its answer.
    static constexpr std::chrono::milliseconds AnswerLimit{5000};

    // Used by the mirrors.
    struct Entry;
    void call(Entry &entry, int method, const QMetaMethod &signature, void **arguments);

Q_SIGNALS:
    void eventReceived(const QByteArray &event, const QVariantList &arguments);
    // The player's process went, or broke the link.
    void disconnected();
    void answered(quint64 id, const QVariant &value);

private:
    void readAvailable();
    void take(const QByteArray &message);
    void takeHeld();
    void apply(const QByteArray &message);
    void fail();
    [[nodiscard]] QVariant waitForAnswer(quint64 id);

    QLocalSocket *m_socket;
    QByteArray m_buffer;
    QHash<QByteArray, std::shared_ptr<Entry>> m_entries;
    bool m_ready = false;
    bool m_broken = false;
    // While a call waits for its answer, what else comes is held, and
    // applied in order once the call has returned.
    bool m_holding = false;
    QList<QByteArray> m_held;
    quint64 m_lastId = 0;
    QHash<quint64, QVariant> m_answers;
    QSet<quint64> m_awaited;
};
