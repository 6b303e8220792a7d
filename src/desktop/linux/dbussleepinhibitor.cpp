/*
 * Holds off suspend through the first of three D-Bus interfaces that answers. hold starts the
 * acquire coroutine, which asks them one after another and keeps the answer in m_held; release and
 * the destructor send the matching call through letGo. Since answers come later, m_wanted and
 * m_generation decide whether an answer still counts when it arrives, and an unwanted one is let
 * go at once.
 */
#include "dbussleepinhibitor.h"

#include "desktop/appidentity.h"
#include "desktop/desktoplog.h"

#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QPointer>
#include <QUuid>

#include <QCoro/QCoroDBusPendingCall>

namespace {

const LogTag logLine(lcDesktop, "KeepAwake");

const QString PortalService = QStringLiteral("org.freedesktop.portal.Desktop");
const QString PortalPath = QStringLiteral("/org/freedesktop/portal/desktop");
const QString PortalInhibit = QStringLiteral("org.freedesktop.portal.Inhibit");
const QString PortalRequest = QStringLiteral("org.freedesktop.portal.Request");
const QString PowerService = QStringLiteral("org.freedesktop.PowerManagement");
const QString PowerPath = QStringLiteral("/org/freedesktop/PowerManagement/Inhibit");
const QString PowerInhibit = QStringLiteral("org.freedesktop.PowerManagement.Inhibit");
const QString GnomeService = QStringLiteral("org.gnome.SessionManager");
const QString GnomePath = QStringLiteral("/org/gnome/SessionManager");
const QString GnomeInterface = QStringLiteral("org.gnome.SessionManager");

// The portal's and GNOME's flag for suspending; neither ever gets 8 (idle),
// which would keep the screen lit.
constexpr uint SuspendFlag = 4;

const QString AppName = QStringLiteral("Tavuro Radio");

QDBusMessage inhibitCall(DBusSleepInhibitor::Via via, const QString &reason)
{
    switch (via) {
    case DBusSleepInhibitor::Via::portal: {
        QDBusMessage call
            = QDBusMessage::createMethodCall(PortalService, PortalPath, PortalInhibit, QStringLiteral("Inhibit"));
        // The token only has to be unique among this connection's requests.
        const QString token = QStringLiteral("tavuro_") + QUuid::createUuid().toString(QUuid::Id128).left(16);
        // The arguments are the parent window (none), the flags and the options. The token becomes
        // part of an object path, which allows only letters, digits and underscores; the Id128
        // form is plain hex digits, so its first 16 fit.
        call << QString() << SuspendFlag
             << QVariantMap{{QStringLiteral("reason"), reason}, {QStringLiteral("handle_token"), token}};
        return call;
    }
    case DBusSleepInhibitor::Via::powerManagement: {
        QDBusMessage call
            = QDBusMessage::createMethodCall(PowerService, PowerPath, PowerInhibit, QStringLiteral("Inhibit"));
        call << AppName << reason;
        return call;
    }
    case DBusSleepInhibitor::Via::gnomeSession: {
        QDBusMessage call
            = QDBusMessage::createMethodCall(GnomeService, GnomePath, GnomeInterface, QStringLiteral("Inhibit"));
        // The zero is the X11 window the inhibition belongs to: none. It must travel as an
        // unsigned integer, as the flag does, or the call's signature would not match.
        call << AppId << uint(0) << reason << SuspendFlag;
        return call;
    }
    }
    return {};
}

QString nameOf(DBusSleepInhibitor::Via via)
{
    switch (via) {
    case DBusSleepInhibitor::Via::portal:
        return PortalInhibit;
    case DBusSleepInhibitor::Via::powerManagement:
        return PowerInhibit;
    case DBusSleepInhibitor::Via::gnomeSession:
        return GnomeInterface;
    }
    return {};
}

} // namespace

DBusSleepInhibitor::DBusSleepInhibitor(QDBusConnection bus, QObject *parent)
    : SleepInhibitor(parent)
    , m_bus(std::move(bus))
{
}

DBusSleepInhibitor::~DBusSleepInhibitor()
{
    // Only a granted inhibition is let go here. A request still under way is handled by acquire,
    // which finds its QPointer null when it resumes.
    if (m_held)
        letGo(m_bus, *m_held);
}

void DBusSleepInhibitor::hold(const QString &reason)
{
    // A second hold asks for nothing, even after the first was refused: m_wanted stays true after
    // a failure, so a new try needs release first.
    if (m_wanted)
        return;
    m_wanted = true;
    // Each request carries its own number. With hold (1), release (2) and hold (3), a late answer
    // to request 1 no longer matches 3 and is let go, although an inhibition is wanted again.
    acquire(++m_generation, reason);
}

void DBusSleepInhibitor::release()
{
    if (!m_wanted)
        return;
    m_wanted = false;
    // An answer still on its way is let go when it comes.
    ++m_generation;
    if (m_held) {
        // The exchange empties m_held before the signal below, so heldVia already gives nothing to
        // whoever listens.
        letGo(m_bus, *std::exchange(m_held, std::nullopt));
        Q_EMIT heldChanged();
    }
}

std::optional<DBusSleepInhibitor::Via> DBusSleepInhibitor::heldVia() const
{
    return m_held ? std::optional(m_held->via) : std::nullopt;
}

QCoro::Task<> DBusSleepInhibitor::acquire(quint64 generation, QString reason)
{
    QPointer<DBusSleepInhibitor> self(this);
    // A copy of the connection lives in the coroutine, so an inhibition granted after this object
    // is gone can still be let go without touching m_bus.
    const QDBusConnection bus = m_bus;
    if (!bus.isConnected()) {
        Q_EMIT failed(QStringLiteral("no session bus"));
        co_return;
    }
    std::optional<Held> held;
    QStringList refusals;
    for (const Via via : {Via::portal, Via::powerManagement, Via::gnomeSession}) {
        const QDBusMessage reply
            = co_await QDBusPendingCall(bus.asyncCall(inhibitCall(via, reason), int(CallTimeout.count())));
        // An error, a timeout or a reply without arguments counts as a refusal, and the next
        // interface is asked. With three silent services the failure comes after about 15 seconds.
        if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty()) {
            refusals.append(nameOf(via) + QStringLiteral(": ") + reply.errorName());
            continue;
        }
        const QVariant answer = reply.arguments().constFirst();
        // The portal answers with the path of a request object, the other two with a number; letGo
        // needs the one that belongs to `via`.
        if (via == Via::portal)
            held = Held{via, answer.value<QDBusObjectPath>().path(), 0};
        else
            held = Held{via, {}, answer.toUInt()};
        break;
    }
    if (!self) {
        // Dropped while asking: nothing may stay held for it.
        if (held)
            letGo(bus, *held);
        co_return;
    }
    if (!held) {
        // A failure of an outdated request is not reported: it was released, or a newer request is
        // under way.
        if (generation == m_generation)
            Q_EMIT failed(refusals.join(QStringLiteral("; ")));
        co_return;
    }
    if (generation != m_generation || !m_wanted) {
        letGo(bus, *held);
        co_return;
    }
    logLine(QStringLiteral("Suspend held through ") + nameOf(held->via));
    m_held = held;
    Q_EMIT heldChanged();
}

void DBusSleepInhibitor::letGo(QDBusConnection bus, const Held &held)
{
    QDBusMessage call;
    switch (held.via) {
    case Via::portal:
        // Without a request path there is no object to close.
        if (held.handle.isEmpty())
            return;
        call = QDBusMessage::createMethodCall(PortalService, held.handle, PortalRequest, QStringLiteral("Close"));
        break;
    case Via::powerManagement:
        call = QDBusMessage::createMethodCall(PowerService, PowerPath, PowerInhibit, QStringLiteral("UnInhibit"));
        call << held.cookie;
        break;
    case Via::gnomeSession:
        call = QDBusMessage::createMethodCall(GnomeService, GnomePath, GnomeInterface, QStringLiteral("Uninhibit"));
        call << held.cookie;
        break;
    }
    // Sent at once; no answer is awaited (the exit path does not wait).
    call.setAutoStartService(false);
    bus.send(call);
}

std::unique_ptr<SleepInhibitor> systemSleepInhibitor()
{
    return std::make_unique<DBusSleepInhibitor>(QDBusConnection::sessionBus());
}
