// A stand-in for a desktop's tray and window manager in the end-to-end tests:
// it keeps the StatusNotifierWatcher that Qt's tray icon registers with on the
// session bus (so QSystemTrayIcon is available under a bare Xvfb), and on
// commands from its standard input it acts as a user and a window manager do:
//   activate          a primary click on the tray icon
//   click LABEL       a click on the tray menu's item LABEL
//   close WINDOW      the window manager's close request (WM_DELETE_WINDOW)
//   tooltip           prints the icon's tooltip, as a panel shows it on hover
#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QStringList>

#include <xcb/xcb.h>

#include <cstdio>
#include <unistd.h>

namespace {

void say(const QString &line)
{
    // Flushed line by line, because whoever drives this program through a pipe waits for these
    // answers.
    std::printf("%s\n", qPrintable(line));
    std::fflush(stdout);
}

class Watcher : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ yes)
    Q_PROPERTY(int ProtocolVersion READ zero)
    Q_PROPERTY(QStringList RegisteredStatusNotifierItems READ items)

public:
    // Qt asks for this property before it treats a tray as available, so it has to be true
    // although no separate host ever registers.
    [[nodiscard]] bool yes() const { return true; }
    [[nodiscard]] int zero() const { return 0; }
    [[nodiscard]] QStringList items() const { return m_items; }
    QString item;

public Q_SLOTS:
    void RegisterStatusNotifierItem(const QString &service)
    {
        // Commands act on the item registered last; the list keeps all the registrations, in
        // order, and nothing is removed from it.
        item = service;
        m_items.append(service);
        say(QStringLiteral("item %1").arg(service));
        Q_EMIT StatusNotifierItemRegistered(service);
    }
    void RegisterStatusNotifierHost(const QString &) {}

Q_SIGNALS:
    void StatusNotifierItemRegistered(const QString &service);
    void StatusNotifierItemUnregistered(const QString &service);
    void StatusNotifierHostRegistered();

private:
    QStringList m_items;
};

// The id of the menu item labelled `label` in a dbusmenu layout (ia{sv}av).
int findItem(const QDBusArgument &argument, const QString &label)
{
    // Searches depth first: the node's own label is compared, then its children by recursion.
    // Gives -1 when nothing matches.
    int id = 0;
    QVariantMap properties;
    argument.beginStructure();
    argument >> id >> properties;
    // dbusmenu marks the access key with an underscore, so "_Quit" has to match "Quit". The label
    // asked for must therefore be given without underscores.
    int found = properties.value(QStringLiteral("label")).toString().remove(u'_') == label ? id : -1;
    argument.beginArray();
    // The loop reads the children to the end even after a match, and the first match in menu order
    // is kept, a parent before its children.
    while (!argument.atEnd()) {
        QDBusVariant child;
        // Each child is wrapped in a variant, which holds another structure of the same shape;
        // hence the unwrapping before the recursion.
        argument >> child;
        const int inChild = findItem(child.variant().value<QDBusArgument>(), label);
        if (found < 0)
            found = inChild;
    }
    argument.endArray();
    argument.endStructure();
    return found;
}

// The title and text of a StatusNotifierItem tooltip, (s a(iiay) s s).
QString toolTipText(const QVariant &value)
{
    // Properties.Get answers with a variant, so the structure has to be taken out of that wrapper
    // first.
    const QDBusArgument argument = value.value<QDBusVariant>().variant().value<QDBusArgument>();
    QString icon, title, text;
    argument.beginStructure();
    argument >> icon;
    argument.beginArray();
    // The icon pictures are not used, but a D-Bus argument can only be read in order, so they must
    // be consumed to reach the title and text behind them.
    while (!argument.atEnd()) {
        int width = 0, height = 0;
        QByteArray pixels;
        argument.beginStructure();
        argument >> width >> height >> pixels;
        argument.endStructure();
    }
    argument.endArray();
    argument >> title >> text;
    argument.endStructure();
    // A title "Radio" with the text "Paused" gives "Radio|Paused"; without a text the title stands
    // alone.
    return text.isEmpty() ? title : title + QLatin1Char('|') + text;
}

void closeWindow(quint32 window)
{
    // The null name means the display that the DISPLAY variable names.
    xcb_connection_t *x = xcb_connect(nullptr, nullptr);
    auto atom = [x](const char *name) {
        // The 0 asks the server to create the atom if it does not exist yet. The reply is
        // allocated by xcb and must be freed here; a missing reply gives XCB_ATOM_NONE.
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(x, xcb_intern_atom(x, 0, qstrlen(name), name), nullptr);
        const xcb_atom_t value = reply ? reply->atom : XCB_ATOM_NONE;
        free(reply);
        return value;
    };
    // A close request is a client message of type WM_PROTOCOLS in 32-bit units, with the protocol
    // in the first and a timestamp in the second. The window is asked to close, not destroyed, so
    // its program decides what happens.
    xcb_client_message_event_t event{};
    event.response_type = XCB_CLIENT_MESSAGE;
    event.format = 32;
    event.window = window;
    event.type = atom("WM_PROTOCOLS");
    event.data.data32[0] = atom("WM_DELETE_WINDOW");
    event.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask the X server delivers the event to the client that created the
    // window. The checked call waits for the server's verdict, so a window id that does not exist
    // is reported as an error here.
    xcb_generic_error_t *error = xcb_request_check(
            x, xcb_send_event_checked(x, 0, window, XCB_EVENT_MASK_NO_EVENT, reinterpret_cast<const char *>(&event)));
    if (error) {
        say(QStringLiteral("close failed: X error %1").arg(error->error_code));
        free(error);
    }
    xcb_flush(x);
    xcb_disconnect(x);
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();
    Watcher watcher;
    // The object is exported before the name is taken, so a program that sees the name appear
    // already finds the watcher behind it.
    if (!bus.registerObject(QStringLiteral("/StatusNotifierWatcher"), &watcher,
                            QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties
                                    | QDBusConnection::ExportAllSignals)
        || !bus.registerService(QStringLiteral("org.kde.StatusNotifierWatcher"))) {
        say(QStringLiteral("cannot register the watcher: ") + bus.lastError().message());
        return 1;
    }
    say(QStringLiteral("ready"));

    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[512];
        // One read takes up to 511 bytes and may hold several commands, which are run in order. A
        // command has to arrive whole within one read, as nothing is carried over to the next.
        const ssize_t n = ::read(STDIN_FILENO, buffer, sizeof buffer - 1);
        // End of input ends the program, so it goes away when its driver closes the pipe.
        if (n <= 0) {
            QCoreApplication::quit();
            return;
        }
        for (const QString &line : QString::fromUtf8(buffer, n).split(u'\n', Qt::SkipEmptyParts)) {
            const QString command = line.section(u' ', 0, 0);
            // The rest of the line keeps its spaces, so "click Show window" looks for the label
            // "Show window".
            const QString rest = line.section(u' ', 1);
            // A registration may carry an object path after the bus name; only the part before the
            // first slash is a name that can be called.
            QString service = watcher.item.section(u'/', 0, 0);
            if (command == QLatin1String("activate")) {
                QDBusInterface item(service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.kde.StatusNotifierItem"));
                // The call blocks until the application answers or the call fails, so "activated"
                // is not printed before that.
                item.call(QStringLiteral("Activate"), 0, 0);
                say(QStringLiteral("activated"));
            } else if (command == QLatin1String("click")) {
                QDBusInterface menu(service, QStringLiteral("/MenuBar"), QStringLiteral("com.canonical.dbusmenu"));
                // Asks for the root item 0, at unlimited depth (-1) and with every property (an
                // empty list). A good reply has two arguments, the revision and the layout; any
                // other count leaves the id at -1.
                const QDBusMessage layout = menu.call(QStringLiteral("GetLayout"), 0, -1, QStringList());
                const int id = layout.arguments().size() == 2
                        ? findItem(layout.arguments().at(1).value<QDBusArgument>(), rest)
                        : -1;
                // The argument types must match the method's signature: the data is a variant and
                // the timestamp is unsigned, hence the wrapper and the 0u.
                menu.call(QStringLiteral("Event"), id, QStringLiteral("clicked"),
                          QVariant::fromValue(QDBusVariant(QVariant(0))), 0u);
                // The id is printed too, so "(-1)" shows that no item had the label.
                say(QStringLiteral("clicked %1 (%2)").arg(rest).arg(id));
            } else if (command == QLatin1String("tooltip")) {
                QDBusInterface properties(
                    service, QStringLiteral("/StatusNotifierItem"), QStringLiteral("org.freedesktop.DBus.Properties"));
                const QDBusMessage reply = properties.call(
                    QStringLiteral("Get"), QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ToolTip"));
                say(QStringLiteral("tooltip ")
                    + (reply.arguments().isEmpty() ? QString() : toolTipText(reply.arguments().first())));
            } else if (command == QLatin1String("close")) {
                // The window id is read as decimal; text such as "0x1a" would give 0.
                closeWindow(rest.toUInt());
                say(QStringLiteral("closed %1").arg(rest));
            }
        }
    });
    return QCoreApplication::exec();
}

#include "trayhost.moc"
