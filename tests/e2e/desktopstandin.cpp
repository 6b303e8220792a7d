// The desktop's notification server and portal, as far as the app talks to
// them, on the session bus of an end-to-end run: each call the app makes is
// one line on standard output. It also shows a window of its own, for a test
// to give the focus to when the app's window must not be the active one.
#include "privatebus.h"

#include <QDBusArgument>
#include <QDBusObjectPath>
#include <QGuiApplication>
#include <QRasterWindow>

#include <atomic>
#include <cstdio>

namespace {

void print(const QString &line)
{
    // The newline goes into the same write as the text, so each call puts out one whole line.
    std::fputs(qPrintable(line + QLatin1Char('\n')), stdout);
    // Standard output is fully buffered when it is a pipe; without the flush a reader would not
    // see a line until the buffer filled or the program ended.
    std::fflush(stdout);
}

QString describeNotify(const BusStandIn::Call &call)
{
    // Positions follow the Notify signature: 1 is the id to replace, 3 the summary, 4 the body and
    // 6 the hints. value() gives an empty variant for a missing one instead of failing.
    const QVariantList &a = call.arguments;
    QVariantMap hints;
    a.value(6).value<QDBusArgument>() >> hints;
    QString picture = QStringLiteral("none");
    if (hints.contains(QStringLiteral("image-data"))) {
        // The picture is itself a D-Bus structure that begins with width and height; only these
        // two are read, so a 64 by 48 picture prints as 64x48.
        const QDBusArgument image = hints.value(QStringLiteral("image-data")).value<QDBusArgument>();
        int width = 0, height = 0;
        image.beginStructure();
        image >> width >> height;
        picture = QStringLiteral("%1x%2").arg(width).arg(height);
    }
    // Summary and body are filled in by one arg() call, so a summary that contains "%6" is not
    // taken for the body's place.
    return QStringLiteral("Notify replaces=%1 sound-suppressed=%2 image-data=%3 image-path=%4 summary=%5 body=%6")
        .arg(a.value(1).toUInt())
        .arg(hints.value(QStringLiteral("suppress-sound")).toBool() ? "yes" : "no")
        .arg(picture)
        .arg(hints.contains(QStringLiteral("image-path")) ? "yes" : "no")
        .arg(a.value(3).toString(), a.value(4).toString());
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QDBusConnection bus = QDBusConnection::sessionBus();

    BusStandIn notifications(
        bus, QStringLiteral("org.freedesktop.Notifications"), QStringLiteral("/org/freedesktop/Notifications"));
    std::atomic<uint> next{100};
    // A replacement keeps its id and a new notification gets the next one: the first call with 0
    // is answered 101, a call replacing 101 gets 101 again, and the next new one gets 102.
    notifications.answer(QStringLiteral("Notify"), [&next](const QDBusMessage &call) {
        const uint replaces = call.arguments().value(1).toUInt();
        return QVariantList{replaces ? replaces : uint(++next)};
    });
    notifications.setOnCall([](const BusStandIn::Call &call) {
        if (call.member == QLatin1String("Notify"))
            print(describeNotify(call));
    });

    BusStandIn portal(
        bus, QStringLiteral("org.freedesktop.portal.Desktop"), QStringLiteral("/org/freedesktop/portal/desktop"));
    // The answer is a request handle ending in the caller's own handle_token: a token "t1" gives
    // ".../request/app/t1".
    portal.answer(QStringLiteral("Inhibit"), [](const QDBusMessage &call) {
        const QString token = mapArgument(call.arguments().value(2)).value(QStringLiteral("handle_token")).toString();
        return QVariantList{QVariant::fromValue(
            QDBusObjectPath(QStringLiteral("/org/freedesktop/portal/desktop/request/app/") + token))};
    });
    portal.answer(QStringLiteral("Close"), [](const QDBusMessage &) { return QVariantList{}; });
    // Calls other than Inhibit are printed with their object path, so a Close can be matched to
    // the handle it ends.
    portal.setOnCall([](const BusStandIn::Call &call) {
        if (call.member == QLatin1String("Inhibit"))
            print(QStringLiteral("Inhibit flags=%1").arg(call.arguments.value(1).toUInt()));
        else
            print(call.member + QLatin1Char(' ') + call.path);
    });
    // Checked before "ready" is printed, so a reader that waits for that line never starts against
    // names that were not taken.
    if (!notifications.isRegistered() || !portal.isRegistered()) {
        print(QStringLiteral("could not take the services' names"));
        return 1;
    }

    QRasterWindow other;
    other.setTitle(QStringLiteral("Another program"));
    other.resize(200, 100);
    other.show();
    print(QStringLiteral("ready"));
    return QGuiApplication::exec();
}
