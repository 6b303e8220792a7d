#pragma once

#include "remotewire.h"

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
// player's object and returns at once (the player's objects answer through
// their state and signals, and requests answer as a task).
class RemoteLink : public QObject
{
    Q_OBJECT

public:
    explicit RemoteLink(QObject *parent = nullptr);
    ~RemoteLink() override;

    // Connects, proves itself with the `secret` the player gave this
    // process, and takes in every object the player shares; false when the
    // player does not answer within `timeout`.
    bool open(const QString &serverName, const QByteArray &secret, std::chrono::milliseconds timeout);
    [[nodiscard]] bool isConnected() const;

    // The mirror of the object shared under `name`, made as a `meta` (the
    // class the player shares it as); null when the player shares no such
    // object. Made on first use and kept with the link.
    QObject *object(const QByteArray &name, const QMetaObject *meta);

    // The answer to the player's request `name`; an invalid value when the
    // player goes before it answers.
    QCoro::Task<QVariant> request(const QByteArray &name, QVariantList arguments = {});
    // An event for the player.
    void send(RemoteWire::EventId event, const QVariantList &arguments = {});
    template<typename Event>
    void send(Event event, const QVariantList &arguments = {})
    {
        send(RemoteWire::EventId(event), arguments);
    }

    // Used by the mirrors.
    struct Entry;
    void call(Entry &entry, int method, const QMetaMethod &signature, void **arguments);

Q_SIGNALS:
    void eventReceived(RemoteWire::EventId event, const QVariantList &arguments);
    // The player's process went, or broke the link.
    void disconnected();
    void answered(quint64 id, const QVariant &value);

private:
    void readAvailable();
    void take(const QByteArray &message);
    void apply(const QByteArray &message);
    void fail();

    QLocalSocket *m_socket;
    QByteArray m_buffer;
    QHash<QByteArray, std::shared_ptr<Entry>> m_entries;
    bool m_ready = false;
    bool m_broken = false;
    quint64 m_lastId = 0;
    QSet<quint64> m_awaited;
};
