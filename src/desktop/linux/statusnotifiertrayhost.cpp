#include "statusnotifiertrayhost.h"

#include <QDBusConnectionInterface>
#include <QDBusServiceWatcher>
#include <QGuiApplication>
#include <QSystemTrayIcon>

#include <xcb/xcb.h>

#include <cstdlib>

namespace {

// The screen of DISPLAY (":0.1" is screen 1), where the tray's selection is.
int defaultScreen()
{
    const QByteArray display = qgetenv("DISPLAY");
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon + 1);
    return colon >= 0 && dot > colon ? display.mid(dot + 1).toInt() : 0;
}

// Whether an X11 system tray owns its selection on the default screen. Asked
// of the X server directly: Qt's own availability check also decides, once
// for the run, whether its tray icons use the bus, and asked while no
// watcher runs it would never use a watcher that comes later.
bool xembedTrayPresent()
{
    auto *x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t *connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return false;
    const QByteArray name = "_NET_SYSTEM_TRAY_S" + QByteArray::number(defaultScreen());
    xcb_intern_atom_reply_t *atom = xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 1, uint16_t(name.size()), name.constData()), nullptr);
    if (!atom)
        return false;
    const xcb_atom_t selection = atom->atom;
    std::free(atom);
    if (selection == XCB_ATOM_NONE)
        return false;
    xcb_get_selection_owner_reply_t *owner
        = xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, selection), nullptr);
    const bool present = owner && owner->owner != XCB_WINDOW_NONE;
    std::free(owner);
    return present;
}

} // namespace

StatusNotifierTrayHost::StatusNotifierTrayHost(QDBusConnection bus, QObject *parent)
    : TrayHost(parent)
    , m_bus(std::move(bus))
{
    if (!m_bus.isConnected())
        return;
    m_watch = new QDBusServiceWatcher(WatcherService, m_bus,
        QDBusServiceWatcher::WatchForRegistration | QDBusServiceWatcher::WatchForUnregistration, this);
    connect(m_watch, &QDBusServiceWatcher::serviceRegistered, this, [this] { setWatcherPresent(true); });
    connect(m_watch, &QDBusServiceWatcher::serviceUnregistered, this, [this] { setWatcherPresent(false); });
    m_watcherPresent = m_bus.interface() && m_bus.interface()->isServiceRegistered(WatcherService).value();
}

bool StatusNotifierTrayHost::isPresent() const
{
    // Without a session bus Qt's tray icon can only be an X11 one, and it
    // follows an X11 tray's coming and going itself.
    if (!m_bus.isConnected())
        return QSystemTrayIcon::isSystemTrayAvailable();
    return m_watcherPresent || xembedTrayPresent();
}

void StatusNotifierTrayHost::setWatcherPresent(bool present)
{
    if (m_watcherPresent == present)
        return;
    m_watcherPresent = present;
    Q_EMIT presenceChanged();
}

std::unique_ptr<TrayHost> systemTrayHost()
{
    return std::make_unique<StatusNotifierTrayHost>(QDBusConnection::sessionBus());
}
