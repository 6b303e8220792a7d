#pragma once

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QProcess>

#include <functional>

// An a{sv} argument of a call, as a map.
[[nodiscard]] QVariantMap mapArgument(const QVariant &argument);

// A session bus of the test's own: a dbus-daemon started for it and ended
// with it, so no desktop's services answer and none are disturbed.
class PrivateBus
{
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus &) = delete;
    PrivateBus &operator=(const PrivateBus &) = delete;

    [[nodiscard]] bool isUp() const { return !m_address.isEmpty(); }
    [[nodiscard]] QString address() const { return m_address; }
    // A connection of its own, as a separate program would have.
    [[nodiscard]] QDBusConnection connect(const QString &name);

private:
    QProcess m_daemon;
    QString m_address;
    QStringList m_names;
};

// A service on the private bus that records every call made to it and
// answers as the test says: a desktop's notification server, portal or
// session manager, as far as the program talks to it. Answers run on the
// bus's own thread; what was called is read under a lock.
class BusStandIn : public QDBusVirtualObject
{
public:
    struct Call
    {
        QString path;
        QString interface;
        QString member;
        QVariantList arguments;
    };
    // The answer's arguments; an error reply when the function is missing.
    using Answer = std::function<QVariantList(const QDBusMessage &)>;

    // Owns `service` on `connection` and serves everything under `path`.
    BusStandIn(QDBusConnection connection, const QString &service, const QString &path);
    ~BusStandIn() override;

    [[nodiscard]] bool isRegistered() const { return m_registered; }
    void answer(const QString &member, Answer answer);
    // Refuses `member` with this error name (a portal without the interface).
    void refuse(const QString &member, const QString &errorName);
    // Answers are kept back until answerHeld() while this is on.
    void setHoldingAnswers(bool holding);
    void answerHeld();
    // Takes the service's name off the bus (the service goes away).
    void unregister();
    // Told of every call as it comes, on the bus's thread.
    void setOnCall(std::function<void(const Call &)> onCall) { m_onCall = std::move(onCall); }

    [[nodiscard]] QList<Call> calls() const;
    [[nodiscard]] QList<Call> callsTo(const QString &member) const;

    QString introspect(const QString &path) const override;
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override;

private:
    QDBusMessage replyTo(const QDBusMessage &message) const;

    QDBusConnection m_connection;
    QString m_service;
    QString m_path;
    bool m_registered = false;
    mutable QMutex m_lock;
    QList<Call> m_calls;
    QHash<QString, Answer> m_answers;
    QHash<QString, QString> m_refusals;
    bool m_holding = false;
    QList<QDBusMessage> m_held;
    std::function<void(const Call &)> m_onCall;
};
