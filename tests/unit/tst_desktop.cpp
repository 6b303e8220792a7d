/*
 * Drives the app's desktop services against fakes and temporary folders: one running copy per
 * socket name, the choice of software drawing, the tray and its window, media controls, XDG
 * autostart and the playlist dialog's start folder. The fakes record what a service asks of the
 * desktop and let a test raise the desktop's own events by hand. For the window tests, init()
 * shows a fresh window and makeService() wires a WindowsService to it with a FakeTray inside; the
 * fake is adjusted before the service's init() is awaited, as that is when the tray is set up.
 * Tests that need the real player logic build a ProviderScope on top. Much of the work arrives
 * through the event loop, so results are often waited for with QTRY checks instead of read at
 * once.
 */
#include "app/providerscope.h"
#include "desktop/filechooser.h"
#include "desktop/graphicscheck.h"
#include "desktop/linux/graphicsprobe.h"
#include "desktop/linux/xdgautostart.h"
#include "desktop/mediacontrolsservice.h"
#include "desktop/singleinstance.h"
#include "desktop/traywindow.h"
#include "desktop/windowsservice.h"
#include "fakeplayer.h"
#include "logcapture.h"
#include "scriptedserver.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QLockFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWindow>

#include <QCoro/QCoroTimer>
#include <QtTest>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// Plain setters keep just the latest value, while shows and messages add up over the fake's life.
// The service owns the fake, so tests reach it through the raw pointer m_tray.
class FakeTray : public TrayIcon
{
public:
    // Writing this field directly tells nobody; setAvailable() also raises the signal. Change it
    // directly only before the service starts to listen.
    bool available = true;
    // What setIcon() answers. The path is recorded either way, so a refused icon can still be seen
    // in the icon field.
    bool acceptsIcon = true;
    QString icon;
    QString toolTip;
    QList<MenuItem> menu;
    // Written by show() alone: neither remove() nor a tray going away clears it, so a test that
    // wants to see a new show resets it by hand.
    bool shown = false;
    bool removed = false;
    // Goes up on each show(), even while there is no tray, which tells a second show from the
    // first when shown is true already.
    int shows = 0;

    [[nodiscard]] bool isAvailable() const override { return available; }
    bool setIcon(const QString &path) override
    {
        icon = path;
        return acceptsIcon;
    }
    void setToolTip(const QString &text) override { toolTip = text; }
    void setMenu(const QList<MenuItem> &items) override { menu = items; }
    void setItemEnabled(const QString &key, bool enabled) override
    {
        // There is no early exit and no error: all entries with the key change, and a key that is
        // not in the menu is dropped silently. Enabling an entry before the menu holds it
        // therefore has no effect.
        for (MenuItem &item : menu)
            if (item.key == key)
                item.enabled = enabled;
    }
    // As the desktop does: no icon while it has no tray.
    void show() override
    {
        ++shows;
        shown = available;
    }
    void remove() override { removed = true; }
    QStringList messages;
    void showMessage(const QString &title, const QString &text, const QImage &picture) override
    {
        // The picture's size is added only when there is one: a 32 by 16 image gives "Title | Text
        // | 32x16", a null image just "Title | Text".
        messages << title + " | " + text + (picture.isNull() ? "" : QStringLiteral(" | %1x%2").arg(picture.width()).arg(picture.height()));
    }

    // A key missing from the menu reads as disabled, so a false answer does not prove that the
    // entry exists.
    [[nodiscard]] bool enabled(const QString &key) const
    {
        for (const MenuItem &item : menu)
            if (item.key == key)
                return item.enabled;
        return false;
    }
    // Emits without looking at the entry's enabled state, so a test can also send a click on a
    // greyed entry or a key nobody knows.
    void click(const QString &key) { Q_EMIT menuItemClicked(key); }
    void leftClick() { Q_EMIT activated(); }
    void setAvailable(bool value)
    {
        // Stored before the signal goes out, since a listener that asks isAvailable() from its
        // slot must get the new answer.
        available = value;
        Q_EMIT availabilityChanged();
    }
};

// Both calls go into one list, so their order is checked along with the program they name. The
// test object owns it and init() empties the list, so it outlives the services that hold its
// address.
class FakeLaunchAtLogin : public LaunchAtLogin
{
public:
    QStringList calls;
    void enable(const QString &executable) override { calls << "enable " + executable; }
    void disable(const QString &executable) override { calls << "disable " + executable; }
};

// Keeps one entry per call instead of the last value, so a test can tell a repeated update from a
// missing one. Its signals are emitted by the tests in place of the desktop's buttons and volume
// slider.
class FakeControls : public MediaControlsBackend
{
public:
    // Read when start() runs, so it has to be set before the service's init().
    bool fails = false;
    QList<Display> shown;
    QList<bool> playing;
    QList<double> volumes;
    bool stopped = false;

    void start() override
    {
        // The text comes back in the service's log line, which
        // failedMediaControlsRememberNothing() compares word for word.
        if (fails)
            throw std::runtime_error("no bridge");
    }
    void show(const Display &display) override { shown << display; }
    void setPlaying(bool value) override { playing << value; }
    void setVolume(double volume) override { volumes << volume; }
    void stop() override { stopped = true; }
};

// Has no slash at the end; the address tests expect exactly one slash after it, whether the path
// they join brings its own or not.
const QString Base = QStringLiteral("https://catalogue.example");

// A missing value and an empty one are different inputs here: a country of nullopt is shown as
// "Radio", an empty one stays empty. The id 42 turns up again in the expected icon address.
RadioStation stationWith(std::optional<QString> country, std::optional<QString> favicon)
{
    RadioStation station;
    station.stationId = 42;
    station.stationName = QStringLiteral("Radio Zagreb");
    station.country = std::move(country);
    station.favicon = std::move(favicon);
    return station;
}

// Carries the same id, 42, as stationWith(), so the record belongs to that station.
RadioMetadata record(std::optional<QString> title, std::optional<QString> artist, std::optional<QString> artwork)
{
    RadioMetadata metadata;
    metadata.stationId = 42;
    metadata.title = std::move(title);
    metadata.artist = std::move(artist);
    metadata.artwork = std::move(artwork);
    return metadata;
}

} // namespace

// QtTest runs the slots in the order declared and calls init() and cleanup() around each of them,
// and around each row of a data table. The members below are shared by all tests, so what init()
// does not reset carries over.
class DesktopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();

    void handOverMessages_data();
    void handOverMessages();
    void longArgumentListsAreCutToFit();
    void laterStartHandsOverAndEnds();
    void badClientsAreIgnored();
    void socketOfAKilledCopyDoesNotBlock();
    void claimLeftUnderThisProcessNumberIsTaken();
    void softwareDrawingOnlyWhenTheDefaultFails_data();
    void softwareDrawingOnlyWhenTheDefaultFails();
    void openGlIsEmulatedWithoutAGraphicsDevice_data();
    void openGlIsEmulatedWithoutAGraphicsDevice();

    void trayIsSetUpWithItsMenu();
    void noIconFileStillGivesMenuAndTooltip();
    void trayThatStartsLaterGetsTheIcon();
    void closeHidesToTrayAndTrayBringsItBack();
    void withoutTrayCloseAndMinimiseGoToTheTaskbar();
    void closeEndsWhenNotPrevented();
    void minimiseHidesToTrayWhenAsked();
    void trayDrivesThePlayer();
    void trayToolTipNamesWhatPlays_data();
    void trayToolTipNamesWhatPlays();
    void exitPathRunsInOrderAndEndsWithZero();
    void balloonsOnlyFromTheShownIcon();
    void activeWindowIsTheMainOneWithTheFocus();
    void launchAtLoginFollowsTheSwitchOnceInitialised();

    void mediaDisplayRules_data();
    void mediaDisplayRules();
    void absoluteAddresses_data();
    void absoluteAddresses();
    void mediaControlsFollowThePlayer();
    void mediaControlsVolumeIsTheStationsOwn();
    void failedMediaControlsRememberNothing();

    void autostartExecQuoting_data();
    void autostartExecQuoting();
    void autostartEntryWrittenKeptWhenForeignRemovedWhenOurs();

    void playlistDialogStartFolder_data();
    void playlistDialogStartFolder();

private:
    std::unique_ptr<WindowsService> makeService(bool trayAvailable = true);

    // Lives as long as the test object, so files stay for later tests, such as the icon that
    // trayIsSetUpWithItsMenu() puts under bin. Tests that need an untouched folder make a
    // QTemporaryDir of their own.
    QTemporaryDir m_dir;
    // Not owned. It points into the service made last: a second makeService() call moves it to the
    // new tray, and it dangles once that service is gone.
    FakeTray *m_tray = nullptr;
    FakeLaunchAtLogin m_launch;
    // Collects the codes the service would end the process with, since the exit function it is
    // given only notes them.
    QList<int> m_exitCodes;
    std::unique_ptr<QWindow> m_window;
    int m_closes = 0; // closes let through, which end the app
};

// Runs before each test and each data row, including those that never look at the window.
void DesktopTest::init()
{
    m_exitCodes.clear();
    m_launch.calls.clear();
    m_closes = 0;
    m_window = std::make_unique<QWindow>();
    // A fixed place and size give closeHidesToTrayAndTrayBringsItBack() something definite to
    // compare after the window has been hidden and shown again.
    m_window->setGeometry(100, 120, 400, 700);
    m_window->show();
    // The tests start from a window that is really on the screen. If this fails, QtTest does not
    // run the test function itself.
    QVERIFY(QTest::qWaitForWindowExposed(m_window.get()));
}

void DesktopTest::cleanup()
{
    // The services are locals of the tests and so are gone by now. That order matters, because the
    // functions they were given hold plain pointers to this window.
    m_window.reset();
}

// Returns a service that has not been initialised, which leaves the test room to change m_tray or
// check behaviour before init(). The service must not outlive m_window or this test object, since
// its callbacks point at both.
std::unique_ptr<WindowsService> DesktopTest::makeService(bool trayAvailable)
{
    auto tray = std::make_unique<FakeTray>();
    tray->available = trayAvailable;
    // Taken before the move below, after which the local unique_ptr is empty. The fake itself
    // stays at the same address.
    m_tray = tray.get();
    WindowsService::Facilities facilities;
    facilities.tray = std::move(tray);
    facilities.launchAtLogin = &m_launch;
    facilities.executable = "/opt/tavuro/tavuro-radio";
    facilities.workingDirectory = m_dir.filePath("cwd");
    facilities.executableDirectory = m_dir.filePath("bin");
    // Notes the code and returns, so the test process lives on and can check what happened before
    // and after the exit.
    facilities.exit = [this](int code) { m_exitCodes << code; };
    // Short, because the exit test sits through it once for each of its two exits.
    facilities.exitDelay = 20ms;
    auto service = std::make_unique<WindowsService>(std::move(facilities));
    // The window as the window's process has it: following the service's
    // rules, shown through it, and telling it whether it is active.
    auto *window = new TrayWindow(m_window.get(), [this] { ++m_closes; });
    // The lambda needs a plain pointer because the unique_ptr is handed to the caller on return;
    // the service it points at does not move.
    WindowsService *rules = service.get();
    // Reads all three rules afresh each time, so the window gets a matching set whichever of them
    // changed.
    const auto follow = [window, rules] {
        window->setRules({.preventClose = rules->preventClose(),
            .minimizeToTray = rules->minimizesToTray(),
            .tray = rules->hasTray()});
    };
    // The signal tells of later changes only. Without this first call the window would not know
    // the service's starting rules, such as whether there is a tray.
    follow();
    // Naming the window as the receiver ends the connection when either side is destroyed, so
    // follow() never runs on a dead one.
    QObject::connect(rules, &WindowsService::windowRulesChanged, window, follow);
    // The service gets two functions instead of the window: one to bring it back, one to ask
    // whether it is visible and has the focus. Visibility is asked as well, so a hidden window
    // counts as inactive whatever the focus says.
    service->setWindowElsewhere(
        [window] { window->show(); }, [shown = m_window.get()] { return shown->isVisible() && shown->isActive(); });
    return service;
}

// --- single instance

void DesktopTest::handOverMessages_data()
{
    QTest::addColumn<QByteArray>("message");
    QTest::addColumn<std::optional<QStringList>>("arguments");
    QTest::newRow("strings") << QByteArray(R"(["--x","č ć"])") << std::optional(QStringList{"--x", "č ć"});
    // An empty list is a proper message from a start without arguments. It must stay apart from
    // nullopt, which stands for a message that is refused.
    QTest::newRow("empty") << QByteArray("[]") << std::optional(QStringList{});
    QTest::newRow("other values as JSON text") << QByteArray(R"([1,true,null,{"a":2}])")
                                               << std::optional(QStringList{"1", "true", "null", R"({"a":2})"});
    // The length is given because the text holds a zero byte, where the plain constructor would
    // stop: 5 bytes of list, the zero and 7 of garbage make 13.
    QTest::newRow("stops at a zero byte") << QByteArray("[\"a\"]\0garbage", 13) << std::optional(QStringList{"a"});
    QTest::newRow("an object") << QByteArray(R"({"a":1})") << std::optional<QStringList>();
    QTest::newRow("not JSON") << QByteArray("show") << std::optional<QStringList>();
    // Well-formed JSON of 16388 bytes (16384 letters, two quotes, two brackets), so its length is
    // the one reason to refuse it.
    QTest::newRow("too long") << QByteArray("[\"" + QByteArray(16384, 'a') + "\"]") << std::optional<QStringList>();
}

void DesktopTest::handOverMessages()
{
    QFETCH(QByteArray, message);
    QFETCH(std::optional<QStringList>, arguments);
    QCOMPARE(SingleInstance::argumentsIn(message), arguments);
}

void DesktopTest::longArgumentListsAreCutToFit()
{
    // As JSON these 40 arguments need 20121 bytes: 502 for each with its quotes, 39 commas and two
    // brackets.
    const QStringList many(40, QString(500, 'x'));
    const QByteArray message = SingleInstance::messageFor(many);
    QVERIFY(message.size() < SingleInstance::MaxMessageBytes);
    const QStringList kept = *SingleInstance::argumentsIn(message);
    // Bounds instead of an exact number: some arguments must go, but more than half must stay, so
    // a message cut to almost nothing fails too.
    QVERIFY(kept.size() > 20 && kept.size() < 40);
    // The list is shortened from the end by whole arguments: what is left equals the start of the
    // original, with none cut in the middle.
    QCOMPARE(kept, many.mid(0, kept.size()));
}

void DesktopTest::laterStartHandsOverAndEnds()
{
    const QString name = m_dir.filePath("instance");
    SingleInstance first(name);
    QCOMPARE(first.claim({}), SingleInstance::Role::First);
    // Neither the group nor others may read or write the socket file, so another user on the
    // machine cannot hand over arguments through it.
    QVERIFY((QFile::permissions(name) & (QFile::ReadOther | QFile::WriteOther | QFile::ReadGroup | QFile::WriteGroup)) == 0);
    // The spy has to exist before the later start claims, or the signal could go by unseen.
    QSignalSpy handed(&first, &SingleInstance::handedOver);
    LogCapture log;

    SingleInstance later(name);
    QCOMPARE(later.claim({"--from", "second"}), SingleInstance::Role::Later);
    // Both copies live in this one thread, so the message may need the event loop to be read, and
    // the loop turns inside this wait.
    QTRY_COMPARE(handed.count(), 1);
    QCOMPARE(handed.first().first().toStringList(), (QStringList{"--from", "second"}));
    QCOMPARE(log.linesStartingWith("[Main] Another start"),
             QStringList{R"([Main] Another start handed over its arguments: ["--from","second"])"});
}

// Three clients are connected at the same time, each bad in its own way. Each must cost one log
// line and no hand-over, and none may keep the others or a later proper start from being served.
void DesktopTest::badClientsAreIgnored()
{
    const QString name = m_dir.filePath("instance");
    SingleInstance first(name);
    // Set before claim() and kept well below the default five seconds of a QTRY check, so the
    // silent client is dropped while the test still waits.
    first.readTimeout = 300ms;
    QCOMPARE(first.claim({}), SingleInstance::Role::First);
    QSignalSpy handed(&first, &SingleInstance::handedOver);
    LogCapture log;

    QLocalSocket silent;
    silent.connectToServer(name);
    QVERIFY(silent.waitForConnected(1000));
    QLocalSocket oversized;
    oversized.connectToServer(name);
    QVERIFY(oversized.waitForConnected(1000));
    // A well-formed list of 20004 bytes, refused for its size and not for its content.
    oversized.write("[\"" + QByteArray(20000, 'a') + "\"]");
    QLocalSocket notAList;
    notAList.connectToServer(name);
    QVERIFY(notAList.waitForConnected(1000));
    notAList.write(R"({"show":true})");
    // Closing marks the end of the message; QLocalSocket still sends what was written before it
    // disconnects.
    notAList.disconnectFromServer();

    // The silent client is waited for first because it has to run into the time limit. The other
    // two sent their data at once, so their lines are looked up below without a wait.
    QTRY_COMPARE(log.linesStartingWith("[Main] Dropped another start that said nothing in time").size(), 1);
    QCOMPARE(log.linesStartingWith("[Main] Ignored an oversized message").size(), 1);
    QCOMPARE(log.linesStartingWith("[Main] Ignored a message from another start that is not a list").size(), 1);
    QCOMPARE(handed.count(), 0);
    // Being dropped also means that the connection is closed from the first copy's side, which the
    // client sees as its own change of state.
    QTRY_COMPARE(silent.state(), QLocalSocket::UnconnectedState);

    // The listener still takes a proper hand-over afterwards.
    SingleInstance later(name);
    QCOMPARE(later.claim({"ok"}), SingleInstance::Role::Later);
    QTRY_COMPARE(handed.count(), 1);
}

void DesktopTest::socketOfAKilledCopyDoesNotBlock()
{
    // What a killed first copy leaves: a socket file nobody listens on.
    const QString name = m_dir.filePath("stale");
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The address field has a fixed size. qstrncpy() cuts a longer path and still ends it with a
    // zero, and the check that the file exists would then fail.
    qstrncpy(address.sun_path, QFile::encodeName(name).constData(), sizeof address.sun_path);
    // Binding creates the socket file. There is no listen() call, and closing the descriptor
    // leaves the file behind, so a connection to it is refused.
    QCOMPARE(::bind(fd, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(fd);
    QVERIFY(QFile::exists(name));

    SingleInstance next(name);
    QCOMPARE(next.claim({}), SingleInstance::Role::First);
    // A second start shows that the first really listens under the old name now, and did not
    // merely report that it was first.
    SingleInstance later(name);
    QCOMPARE(later.claim({}), SingleInstance::Role::Later);
}

void DesktopTest::claimLeftUnderThisProcessNumberIsTaken()
{
    // A copy that was killed leaves its claim naming its process number.
    // Numbers are given out again: under Wine a new session numbers its
    // processes from the start, so the next start can get the very number
    // the claim names and must not take the claim for a running copy.
    const QString name = m_dir.filePath("reused");
    {
        // A real lock is taken under another name and its bytes are copied, so the left claim has
        // QLockFile's own format and names this very process, which is plainly running. A test of
        // the process number alone would call it held.
        QLockFile earlier(m_dir.filePath("earlier.lock"));
        QVERIFY(earlier.tryLock(0));
        QFile earlierFile(m_dir.filePath("earlier.lock"));
        QVERIFY(earlierFile.open(QIODevice::ReadOnly));
        QFile left(name + ".lock");
        QVERIFY(left.open(QIODevice::WriteOnly));
        // The end of this block closes and flushes the copy and releases the real lock, so the
        // copied file is all that is left when the next start claims.
        left.write(earlierFile.readAll());
    }
    SingleInstance next(name);
    next.handOverTimeout = std::chrono::milliseconds(500);
    QCOMPARE(next.claim({}), SingleInstance::Role::First);
    // The claim that was taken over must work like a fresh one, so another start has to find a
    // running copy.
    SingleInstance later(name);
    later.handOverTimeout = std::chrono::milliseconds(500);
    QCOMPARE(later.claim({}), SingleInstance::Role::Later);
}

void DesktopTest::softwareDrawingOnlyWhenTheDefaultFails_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QByteArray>("chosenOutside");
    QTest::addColumn<bool>("probed");
    QTest::addColumn<bool>("software");
    QTest::newRow("default draws") << QString() << QByteArray() << true << false;
    QTest::newRow("default fails") << "no Direct3D 11 device" << QByteArray() << true << true;
    // The probe would fail here but must not even run: a backend named in the environment is the
    // user's choice and stands.
    QTest::newRow("renderer chosen by the user") << "no Direct3D 11 device" << QByteArray("opengl") << false << false;
}

void DesktopTest::softwareDrawingOnlyWhenTheDefaultFails()
{
    QFETCH(QString, failure);
    QFETCH(QByteArray, chosenOutside);
    QFETCH(bool, probed);
    QFETCH(bool, software);
    const QByteArray backendBefore = qgetenv("QSG_RHI_BACKEND");
    const QByteArray quickBefore = qgetenv("QT_QUICK_BACKEND");
    const QString sceneGraphBefore = QQuickWindow::sceneGraphBackend();
    // The variables and the backend belong to the whole process. A failing check returns from the
    // function early, so they are put back by a guard and not by lines at the end.
    const auto restore = qScopeGuard([&] {
        QQuickWindow::setSceneGraphBackend(sceneGraphBefore);
        qputenv("QSG_RHI_BACKEND", backendBefore);
        qputenv("QT_QUICK_BACKEND", quickBefore);
    });
    // Cleared so that a setting from the shell that started the tests cannot decide the outcome.
    qunsetenv("QT_QUICK_BACKEND");
    qputenv("QSG_RHI_BACKEND", chosenOutside);
    QQuickWindow::setSceneGraphBackend(QString());

    // Atomic, so the probe may run on another thread than the one that reads the flag.
    std::atomic<bool> ran = false;
    GraphicsCheck check([&] {
        ran = true;
        return failure;
    });
    LogCapture log;
    // choose() hands back the reason only when it fell back to software. In the third row the
    // failure text is set, yet the answer is empty because nothing was probed.
    QCOMPARE(check.choose(), software ? failure : QString());
    QCOMPARE(ran.load(), probed);
    QCOMPARE(QQuickWindow::sceneGraphBackend() == QLatin1String("software"), software);
    QCOMPARE(log.lines().join(u'\n').contains(QStringLiteral("Drawing the window in software: ")), software);
}

void DesktopTest::openGlIsEmulatedWithoutAGraphicsDevice_data()
{
    QTest::addColumn<QStringList>("devices");
    QTest::addColumn<QByteArray>("alwaysSoftware");
    QTest::addColumn<bool>("emulated");
    QTest::newRow("no device") << QStringList() << QByteArray() << true;
    // Other entries, even a folder inside dri, do not count as a graphics device.
    QTest::newRow("only other devices") << QStringList{"dri/by-path/", "null", "snd/"} << QByteArray() << true;
    QTest::newRow("a render node") << QStringList{"dri/renderD128"} << QByteArray() << false;
    QTest::newRow("a card node") << QStringList{"dri/card0"} << QByteArray() << false;
    QTest::newRow("NVIDIA's driver") << QStringList{"nvidiactl"} << QByteArray() << false;
    QTest::newRow("Mesa told to emulate") << QStringList{"dri/renderD128"} << QByteArray("1") << true;
    // The setting is read as a yes or no, whatever its letter case: "True" counts like "1", while
    // "0" counts as not asked for.
    QTest::newRow("Mesa told yes") << QStringList{"dri/renderD128"} << QByteArray("True") << true;
    QTest::newRow("Mesa told not to") << QStringList{"dri/renderD128"} << QByteArray("0") << false;
}

void DesktopTest::openGlIsEmulatedWithoutAGraphicsDevice()
{
    QFETCH(QStringList, devices);
    QFETCH(QByteArray, alwaysSoftware);
    QFETCH(bool, emulated);
    QTemporaryDir dev;
    // Made for every row, since a file such as dri/card0 needs its folder. The row without devices
    // therefore still has an empty dri folder.
    QDir(dev.path()).mkpath("dri");
    // Folders end in a slash; the rest stand for device nodes.
    for (const QString &device : devices) {
        if (device.endsWith(u'/')) {
            QVERIFY(QDir(dev.path()).mkpath(device));
        } else {
            // An ordinary empty file will do, so the answer rests on the names found in the folder
            // and not on the kind of file.
            QFile node(dev.filePath(device));
            QVERIFY(node.open(QIODevice::WriteOnly));
        }
    }
    // Just whether a reason is given is compared; its wording is free to change.
    QCOMPARE(!emulatedOpenGlReason(dev.path(), alwaysSoftware).isEmpty(), emulated);
}

// --- window and tray

void DesktopTest::trayIsSetUpWithItsMenu()
{
    // makeService() names bin as the program's folder, and the service finds the icon under
    // data/assets/icons inside it. The file must be there before init().
    QDir(m_dir.path()).mkpath("bin/data/assets/icons");
    QFile icon(m_dir.filePath("bin/data/assets/icons/app_icon.png"));
    QVERIFY(icon.open(QIODevice::WriteOnly));
    icon.close();
    auto service = makeService();
    LogCapture log;
    QCoro::waitFor(service->init());
    // The composition root fills the menu between the service's own Show and Exit.
    ProviderScope scope(ApiConfig("http://127.0.0.1:9"), {.preferencesPath = m_dir.filePath("preferences.json"),
                                                             .windows = service.get()});

    // The whole log is compared after the scope has been built, so neither step may add a line of
    // its own.
    QCOMPARE(log.lines(), (QStringList{"[WindowsService] Found tray icon at: " + icon.fileName(),
                                       "[WindowsService] Initialized successfully"}));
    QCOMPARE(m_tray->icon, icon.fileName());
    QCOMPARE(m_tray->toolTip, "Tavuro Radio");
    QStringList menu;
    // Entries without a key are separators and are written as "---", which lets one list check the
    // order, keys and labels together.
    for (const TrayIcon::MenuItem &item : m_tray->menu)
        menu << (item.key.isEmpty() ? "---" : item.key + "=" + item.label);
    QCOMPARE(menu, (QStringList{"show=Show", "---", "play_pause=Play/Pause", "stop=Stop", "---",
                                "sleep_15=Sleep in 15 minutes", "sleep_30=Sleep in 30 minutes",
                                "sleep_45=Sleep in 45 minutes", "sleep_60=Sleep in 60 minutes",
                                "sleep_90=Sleep in 90 minutes", "sleep_cancel=Cancel sleep timer", "---",
                                "record=Record", "---", "exit=Exit"}));
    // A recording marks the tooltip, and its entry says what it does now.
    service->setNowPlaying("Jazz FM", {}, {});
    service->setRecording(true);
    service->setEntryText("record", "Stop recording");
    QCOMPARE(m_tray->toolTip, "\u25CF Recording \u2014 Tavuro Radio \u2014 Jazz FM");
    // A key that is not there gives an empty string, which fails the comparisons below instead of
    // passing unnoticed.
    const auto label = [this](const QString &key) {
        for (const TrayIcon::MenuItem &item : m_tray->menu) {
            if (item.key == key)
                return item.label;
        }
        return QString();
    };
    QCOMPARE(label("record"), "Stop recording");
    service->setRecording(false);
    service->setEntryText("record", "Record");
    // Ending the recording takes away the mark but keeps the station, which was set once before
    // the recording began.
    QCOMPARE(m_tray->toolTip, "Tavuro Radio \u2014 Jazz FM");
    QCOMPARE(label("record"), "Record");
    QVERIFY(m_tray->shown);
    QVERIFY(service->isInitialized());
}

void DesktopTest::noIconFileStillGivesMenuAndTooltip()
{
    auto service = makeService();
    // Has to come before init(), where the icon is handed to the tray.
    m_tray->acceptsIcon = false;
    // The picture built into the program is the last candidate.
    QCOMPARE(service->iconCandidates().last(), ":/Tavuro/qml/assets/icons/app_icon.png");
    LogCapture log;
    QCoro::waitFor(service->init());
    QCOMPARE(log.linesStartingWith("[WindowsService] Could not set tray icon: ").size(), 1);
    QCOMPARE(m_tray->toolTip, "Tavuro Radio");
    // The service's own entries; the composition root adds the rest.
    QCOMPARE(m_tray->menu.size(), 3);
    // An icon that was refused costs a log line but not the start: tooltip, menu and the
    // initialised state are all there.
    QVERIFY(service->isInitialized());
}

void DesktopTest::trayThatStartsLaterGetsTheIcon()
{
    auto service = makeService(false);
    LogCapture log;
    QCoro::waitFor(service->init());
    ProviderScope scope(ApiConfig("http://127.0.0.1:9"), {.preferencesPath = m_dir.filePath("preferences.json"),
                                                             .windows = service.get()});
    QVERIFY(service->isInitialized());
    QVERIFY(!m_tray->shown);
    QVERIFY(log.lines().contains("[WindowsService] No system tray yet: the icon shows when one starts"));
    // Told while there is no tray; it must be remembered, as the tooltip below is expected to name
    // the station as soon as the icon shows.
    service->setNowPlaying("Jazz FM", {}, {});

    // A panel starts: the icon shows, with the tooltip and menu of now.
    m_tray->setAvailable(true);
    QVERIFY(m_tray->shown);
    QCOMPARE(m_tray->toolTip, "Tavuro Radio \u2014 Jazz FM");
    QCOMPARE(m_tray->menu.first().key, "show");
    QCOMPARE(m_tray->menu.last().key, "exit");
    // The stop entry comes from the composition root, so finding it enabled shows that the full
    // menu arrives and not just the service's own Show and Exit.
    QVERIFY(m_tray->enabled("stop"));
    m_tray->leftClick();
    QTRY_VERIFY(m_window->isVisible());

    // The panel restarts: the icon is shown again when it is back.
    m_tray->setAvailable(false);
    // Counted after the tray has gone, so the check below sees just the show caused by its return.
    // The shown flag would not do, as it is still true from before.
    const int shows = m_tray->shows;
    m_tray->setAvailable(true);
    QCOMPARE(m_tray->shows, shows + 1);

    // After the exit path has removed the icon, a tray coming back shows nothing.
    service->dispose();
    m_tray->setAvailable(false);
    // Cleared by hand because the fake keeps the flag from the earlier show, which would make the
    // last check fail.
    m_tray->shown = false;
    m_tray->setAvailable(true);
    QVERIFY(!m_tray->shown);
}

void DesktopTest::closeHidesToTrayAndTrayBringsItBack()
{
    auto service = makeService();
    QCoro::waitFor(service->init());
    QCoro::waitFor(service->setPreventClose(true));
    const QRect before = m_window->geometry();

    QVERIFY(!m_window->close()); // as a window manager's close request: refused
    // The refusal is immediate, but hiding may come later through the event loop, so it is waited
    // for.
    QTRY_VERIFY(!m_window->isVisible());

    m_tray->leftClick();
    QTRY_VERIFY(m_window->isVisible());
    QCOMPARE(m_window->geometry(), before);

    // Show while shown: it stays and takes the focus.
    m_tray->click("show");
    QVERIFY(m_window->isVisible());
    // The callback that would end the app has not run, neither for the refused close nor for the
    // calls to show.
    QCOMPARE(m_closes, 0);
}

void DesktopTest::withoutTrayCloseAndMinimiseGoToTheTaskbar()
{
    auto service = makeService(false);
    QCoro::waitFor(service->init());
    QCoro::waitFor(service->setPreventClose(true));
    // Both options that would hide the window are on, and the missing tray has to win over each of
    // them.
    QCoro::waitFor(service->setMinimizeToTray(true));

    QVERIFY(!m_window->close());
    // Never hidden into nothing: minimised, still on the taskbar.
    QVERIFY(m_window->isVisible());
    QTRY_VERIFY(m_window->windowStates() & Qt::WindowMinimized);
}

void DesktopTest::closeEndsWhenNotPrevented()
{
    auto service = makeService();
    QCoro::waitFor(service->init());
    // Nothing asked for closes to be prevented, so by default the close goes through even though
    // there is a tray, and it is counted once.
    QVERIFY(m_window->close());
    QVERIFY(!m_window->isVisible());
    QCOMPARE(m_closes, 1);
}

void DesktopTest::minimiseHidesToTrayWhenAsked()
{
    auto service = makeService();
    QCoro::waitFor(service->init());
    m_window->showMinimized();
    // A fixed wait, because the right result is that nothing happens: it gives a wrongful hide the
    // time to show itself.
    QTest::qWait(50);
    QVERIFY(m_window->isVisible()); // the option is off: the taskbar as usual

    // Back to normal first, so that the next minimise is a real change of state under the new
    // option.
    m_window->showNormal();
    QCoro::waitFor(service->setMinimizeToTray(true));
    m_window->showMinimized();
    QTRY_VERIFY(!m_window->isVisible());
    QCoro::waitFor(service->showWindow());
    QVERIFY(m_window->isVisible());
    // Being visible is not enough: a window brought back from the tray must not return minimised.
    QVERIFY(!(m_window->windowStates() & Qt::WindowMinimized));
}

void DesktopTest::trayDrivesThePlayer()
{
    ScriptedServer server;
    server.answerJson("/api/radio/stations/7", R"({"data":{"id":7,"name":"Seven","url":"u"}})");
    auto service = makeService();
    QCoro::waitFor(service->init());
    // Filled in by the player factory passed to the scope below, so it may be used only after a
    // player has been made.
    FakePlayer *player = nullptr;
    ProviderScope scope(ApiConfig(server.baseUrl()),
        {.preferencesPath = m_dir.filePath("preferences.json"),
         .windows = service.get(),
         .makePlayer = playingFakePlayers(player)});

    // Play/Pause means nothing until a station has been chosen.
    QVERIFY(!m_tray->enabled("play_pause"));
    RadioStation seven;
    seven.stationId = 7;
    seven.url = "http://127.0.0.1:9/7";
    QCoro::waitFor(scope.playerProvider.read()->play(seven));
    QTRY_VERIFY(m_tray->enabled("play_pause"));
    QTRY_COMPARE(scope.playerProvider.read()->state().playbackState, PlaybackState::playing);
    // Starting the station has left calls of its own; they are dropped so the list holds what the
    // tray caused.
    player->calls.clear();
    m_tray->click("play_pause");
    QTRY_COMPARE(player->calls, QStringList{"pause"});
    m_tray->click("stop");
    QTRY_COMPARE(player->calls, (QStringList{"pause", "stop"}));
    m_tray->click("unknown");

    // The sleep timer: each choice starts it; Cancel only while it runs.
    QVERIFY(!m_tray->enabled("sleep_cancel"));
    m_tray->click("sleep_cancel"); // not offered: nothing happens
    // The number in the key is the length in minutes, as the check two lines down shows: sleep_45
    // gives a timer of 45.
    m_tray->click("sleep_45");
    QVERIFY(scope.sleepTimerProvider.read()->isActive());
    QCOMPARE(scope.sleepTimerProvider.read()->minutes(), 45);
    QVERIFY(m_tray->enabled("sleep_cancel"));
    m_tray->click("sleep_cancel");
    QVERIFY(!scope.sleepTimerProvider.read()->isActive());
    QVERIFY(!m_tray->enabled("sleep_cancel"));
}

void DesktopTest::trayToolTipNamesWhatPlays_data()
{
    QTest::addColumn<QByteArray>("nowPlaying");
    QTest::addColumn<QString>("toolTip");

    const QString name = "Tavuro Radio \u2014 Jazz FM";
    QTest::newRow("artist and title") << QByteArray(R"({"data":{"track":"So What","artist":"Miles Davis"}})")
                                      << name + ": Miles Davis \u2013 So What";
    QTest::newRow("title alone") << QByteArray(R"({"data":{"track":"News at Nine"}})") << name + ": News at Nine";
    // Without a title there is no song to name, so the artist is left out as well.
    QTest::newRow("artist alone is no song") << QByteArray(R"({"data":{"artist":"Miles Davis"}})") << name;
    QTest::newRow("breaks and controls are spaces")
        << QByteArray(R"({"data":{"track":"Line one\nline\u0007 two\u202e","artist":" A\tB "}})")
        << name + ": A B \u2013 Line one line two";
    // Windows takes 127 characters; a song of thousands is cut to that.
    QTest::newRow("long song cut to fit")
        << (R"({"data":{"track":")" + QByteArray(5000, 'x') + R"("}})")
        << (name + ": " + QString(127 - name.size() - 3, u'x') + QChar(0x2026));
}

// The tray icon's tooltip follows the player: the station and its song
// while it plays, the app's name alone once it has stopped.
void DesktopTest::trayToolTipNamesWhatPlays()
{
    QFETCH(QByteArray, nowPlaying);
    QFETCH(QString, toolTip);
    ScriptedServer server;
    server.answerJson("/api/radio/stations/7", R"({"data":{"id":7,"name":"Jazz FM","url":"u"}})");
    server.answerJson("/api/radio/stations/7/now-playing", nowPlaying);
    auto service = makeService();
    QCoro::waitFor(service->init());
    ProviderScope scope(ApiConfig(server.baseUrl()),
        {.preferencesPath = m_dir.filePath("preferences.json"),
         .windows = service.get(),
         .makePlayer = [] {
             auto made = std::make_unique<FakePlayer>();
             made->script = [](int) { return StreamPlayerState{true, ProcessingPhase::ready}; };
             made->reportOnPlay = true;
             return made;
         }});
    QCOMPARE(m_tray->toolTip, "Tavuro Radio");

    RadioStation jazz;
    jazz.stationId = 7;
    // The line break in the name must not reach the tooltip, which is expected to read "Jazz FM"
    // on one line.
    jazz.stationName = "Jazz\nFM";
    jazz.url = "http://127.0.0.1:9/7";
    // Not awaited: the checks below wait for each stage in turn, first the playing state, then the
    // song, then the tooltip.
    scope.playerProvider.read()->play(jazz);
    QTRY_COMPARE(scope.playerProvider.read()->state().playbackState, PlaybackState::playing);
    // Every row's record reaches the player before the tooltip is read.
    QTRY_VERIFY(scope.playerProvider.read()->state().hasMetadata());
    QTRY_COMPARE(m_tray->toolTip, toolTip);
    QVERIFY(m_tray->toolTip.size() <= WindowsService::ToolTipLimit);

    QCoro::waitFor(scope.playerProvider.read()->stop());
    // Stopping clears the station and the song together, though the station is still the one last
    // chosen.
    QTRY_COMPARE(m_tray->toolTip, "Tavuro Radio");
}

// The song notices' way on Windows: a balloon from the tray icon, once the
// icon is there.
void DesktopTest::balloonsOnlyFromTheShownIcon()
{
    auto service = makeService();
    // A balloon asked for before init() is dropped, not kept for later: the list compared at the
    // end holds just the second one.
    service->showBalloon("Early", "Station", {});
    QVERIFY(m_tray->messages.isEmpty());
    QCoro::waitFor(service->init());
    // Width and height differ, so a picture that was turned or replaced on the way would show in
    // the recorded size.
    QImage picture(32, 16, QImage::Format_RGB32);
    picture.fill(Qt::green);
    service->showBalloon("Artist \u2013 Song", "Jazz FM", picture);
    QCOMPARE(m_tray->messages, QStringList{"Artist \u2013 Song | Jazz FM | 32x16"});
}

// What the song notices ask before they show: the main window, shown
// and holding the focus; not once another has it or it is hidden.
void DesktopTest::activeWindowIsTheMainOneWithTheFocus()
{
    auto service = makeService();
    QCoro::waitFor(service->init());
    m_window->requestActivate();
    QTRY_VERIFY(service->isWindowActive());
    QWindow other;
    other.setGeometry(600, 120, 100, 100);
    other.show();
    other.requestActivate();
    // The other window must hold the focus before the next check, or the main one might still have
    // it and the check would fail for the wrong reason.
    QTRY_VERIFY(other.isActive());
    QVERIFY(!service->isWindowActive());
    m_window->requestActivate();
    QTRY_VERIFY(service->isWindowActive());
    // The window had the focus a moment ago, so this covers the case where hiding alone must turn
    // the answer to no.
    m_window->hide();
    QTRY_VERIFY(!service->isWindowActive());
}

void DesktopTest::exitPathRunsInOrderAndEndsWithZero()
{
    auto service = makeService();
    QCoro::waitFor(service->init());
    LogCapture log;
    service->exitCleanup = []() -> QCoro::Task<> {
        qInfo("[Main] Running exit cleanup...");
        // The pause suspends the clean-up halfway. The order of the log lines then proves that the
        // exit waits for it to finish and does not just start it.
        co_await QCoro::sleepFor(10ms);
        qInfo("[Main] Exit cleanup complete");
    };
    m_tray->click("exit");
    QTRY_COMPARE(m_exitCodes, QList<int>{0});
    QCOMPARE(log.lines(), (QStringList{"[WindowsService] Starting clean exit...", "[Main] Running exit cleanup...",
                                       "[Main] Exit cleanup complete", "[WindowsService] Disposing...",
                                       "[WindowsService] Disposed successfully", "[WindowsService] Clean exit complete"}));
    QVERIFY(m_tray->removed);
    QVERIFY(!service->isInitialized());

    // A failing clean-up is logged and the process still ends with 0.
    auto failing = makeService();
    QCoro::waitFor(failing->init());
    // The co_return is never reached, but it makes the lambda a coroutine. The exception is then
    // kept in the task and comes out when that is awaited, not when the function is called.
    failing->exitCleanup = []() -> QCoro::Task<> { throw std::runtime_error("media controls stuck"); co_return; };
    m_tray->click("exit");
    // The first 0 is from the exit above, the second from this one.
    QTRY_COMPARE(m_exitCodes, (QList<int>{0, 0}));
    QVERIFY(log.lines().contains("[WindowsService] Error during exit cleanup: media controls stuck"));
}

void DesktopTest::launchAtLoginFollowsTheSwitchOnceInitialised()
{
    auto service = makeService();
    QCoro::waitFor(service->setAutostart(true));
    // A switch made before init() is neither carried out nor caught up later: the final list holds
    // just the two calls made after it.
    QCOMPARE(m_launch.calls, QStringList());
    QCoro::waitFor(service->init());
    QCoro::waitFor(service->setAutostart(true));
    QCoro::waitFor(service->setAutostart(false));
    QCOMPARE(m_launch.calls, (QStringList{"enable /opt/tavuro/tavuro-radio", "disable /opt/tavuro/tavuro-radio"}));
}

// --- media controls

void DesktopTest::mediaDisplayRules_data()
{
    QTest::addColumn<RadioStation>("station");
    QTest::addColumn<std::optional<RadioMetadata>>("metadata");
    QTest::addColumn<QStringList>("shown"); // title, artist, album, thumbnail
    const RadioStation plain = stationWith(QStringLiteral("Croatia"), QStringLiteral("https://icons.example/42.png"));
    // The expected picture when a station of the catalogue brings no usable one of its own.
    const QString icon = Base + "/api/radio/stations/42/favicon";

    QTest::newRow("station mode")
            << plain << std::optional<RadioMetadata>()
            << QStringList{"Radio Zagreb", "Croatia", "Radio Zagreb", "https://icons.example/42.png"};
    QTest::newRow("no country reads Radio, no favicon gives the server's icon")
            << stationWith(std::nullopt, std::nullopt) << std::optional<RadioMetadata>()
            << QStringList{"Radio Zagreb", "Radio", "Radio Zagreb", icon};
    QTest::newRow("empty country stays empty") << stationWith(QString(), QString()) << std::optional<RadioMetadata>()
                                               << QStringList{"Radio Zagreb", "", "Radio Zagreb", icon};
    QTest::newRow("now playing with its artwork")
            << plain << std::optional(record("Song", "Singer", "https://art.example/1.jpg"))
            << QStringList{"Song", "Singer", "Radio Zagreb", "https://art.example/1.jpg"};
    QTest::newRow("empty artist shows the station")
            << plain << std::optional(record("Song", QString(), std::nullopt))
            << QStringList{"Song", "Radio Zagreb", "Radio Zagreb", "https://icons.example/42.png"};
    // A picture packed into the address itself cannot be passed on as a link, so the next source
    // in line is used: first the favicon, then the server's icon.
    QTest::newRow("inline artwork skipped for the favicon")
            << plain << std::optional(record("Song", "Singer", "data:image/png;base64,AAAA"))
            << QStringList{"Song", "Singer", "Radio Zagreb", "https://icons.example/42.png"};
    QTest::newRow("inline artwork, no favicon: the server's icon")
            << stationWith(QStringLiteral("Croatia"), std::nullopt)
            << std::optional(record("Song", "Singer", "data:image/png;base64,AAAA"))
            << QStringList{"Song", "Singer", "Radio Zagreb", icon};
    QTest::newRow("relative artwork joined to the server")
            << plain << std::optional(record("Song", "Singer", "api/radio/artwork/3.png"))
            << QStringList{"Song", "Singer", "Radio Zagreb", Base + "/api/radio/artwork/3.png"};
    RadioStation own = stationWith(std::nullopt, std::nullopt);
    // Stations of the listener's own have negative ids. The server knows nothing of them, so the
    // thumbnail stays empty instead of pointing at an icon address with -3 in it.
    own.stationId = -3;
    QTest::newRow("an own station: no picture asked of the server")
            << own << std::optional<RadioMetadata>() << QStringList{"Radio Zagreb", "Radio", "Radio Zagreb", ""};
    QTest::newRow("an own station's stream title: still none")
            << own << std::optional(record("Song", "Singer", std::nullopt))
            << QStringList{"Song", "Singer", "Radio Zagreb", ""};
    // The title decides: without one, the artist and the artwork of the record are ignored too.
    QTest::newRow("no title: station mode")
            << plain << std::optional(record(std::nullopt, "Singer", "https://art.example/1.jpg"))
            << QStringList{"Radio Zagreb", "Croatia", "Radio Zagreb", "https://icons.example/42.png"};
}

void DesktopTest::mediaDisplayRules()
{
    QFETCH(RadioStation, station);
    QFETCH(std::optional<RadioMetadata>, metadata);
    QFETCH(QStringList, shown);
    // The service is never initialised here, so the result depends just on the arguments and the
    // server's address.
    MediaControlsService service(std::make_unique<FakeControls>(), Base);
    const MediaControlsBackend::Display display = service.displayFor(station, metadata);
    QCOMPARE((QStringList{display.title, display.artist, display.album, display.thumbnail}), shown);
}

void DesktopTest::absoluteAddresses_data()
{
    QTest::addColumn<std::optional<QString>>("input");
    QTest::addColumn<QString>("output");
    QTest::newRow("absent") << std::optional<QString>() << "";
    QTest::newRow("empty") << std::optional<QString>("") << "";
    // An inline picture has no address to make absolute and gives an empty string, the same as no
    // picture at all.
    QTest::newRow("data") << std::optional<QString>("data:image/png;base64,AA") << "";
    QTest::newRow("http") << std::optional<QString>("http://a.example/x") << "http://a.example/x";
    QTest::newRow("leading slash") << std::optional<QString>("/p/x.png") << Base + "/p/x.png";
    QTest::newRow("relative") << std::optional<QString>("p/x.png") << Base + "/p/x.png";
}

void DesktopTest::absoluteAddresses()
{
    QFETCH(std::optional<QString>, input);
    QFETCH(QString, output);
    MediaControlsService service(std::make_unique<FakeControls>(), Base);
    QCOMPARE(service.toAbsoluteUrl(input), output);
}

void DesktopTest::mediaControlsFollowThePlayer()
{
    auto controls = std::make_unique<FakeControls>();
    // Kept before the move; the service owns the fake from then on, so the pointer is good for as
    // long as the service is.
    FakeControls *fake = controls.get();
    MediaControlsService service(std::move(controls), Base);
    LogCapture log;
    QCoro::waitFor(service.init());
    QCOMPARE(log.lines(), QStringList{"[WindowsMediaNotification] SMTC initialized"});

    // Metadata before any station is kept, and shown once the station comes.
    service.updateMetadata(record("Song", "Singer", std::nullopt));
    QVERIFY(fake->shown.isEmpty());
    service.updateStation(stationWith(QStringLiteral("Croatia"), std::nullopt));
    QCOMPARE(fake->shown.last().title, "Song");
    QVERIFY(log.lines().contains("[WindowsMediaNotification] Updated: Singer - Song"));
    QVERIFY(log.lines().contains("[WindowsMediaNotification] Thumbnail URL: " + Base + "/api/radio/stations/42/favicon"));
    // Metadata gone (the player stopped): back to the station.
    service.updateMetadata(std::nullopt);
    QCOMPARE(fake->shown.last().title, "Radio Zagreb");

    QStringList calls;
    service.setPlayHandler([&calls] { calls << "play"; });
    service.setPauseHandler([&calls] { calls << "pause"; });
    service.setStopHandler([&calls] { calls << "stop"; });
    // A level that is never asked for, so an unchanged value shows that the handler was not
    // called.
    double volume = -1;
    service.setVolumeHandler([&volume](double v) { volume = v; });
    // Play/Pause follows the last state the service was told: "play" comes from the Play button,
    // "pause" from the toggle while playing, "play" from the toggle after the state went to false.
    // Next has no handler and adds nothing, and Stop is the fourth call.
    Q_EMIT fake->buttonPressed(MediaControlsBackend::Button::play);
    service.updatePlaybackState(true);
    Q_EMIT fake->buttonPressed(MediaControlsBackend::Button::playPause);
    service.updatePlaybackState(false);
    Q_EMIT fake->buttonPressed(MediaControlsBackend::Button::playPause);
    Q_EMIT fake->buttonPressed(MediaControlsBackend::Button::next);
    Q_EMIT fake->buttonPressed(MediaControlsBackend::Button::stop);
    Q_EMIT fake->volumeRequested(0.25);
    QCOMPARE(calls, (QStringList{"play", "pause", "play", "stop"}));
    QCOMPARE(fake->playing, (QList<bool>{true, false}));
    QCOMPARE(volume, 0.25);

    QCoro::waitFor(service.dispose());
    QVERIFY(fake->stopped);
    // After dispose() the buttons reach nobody, so the count stays at four even though the fake
    // still sends its signal.
    Q_EMIT fake->buttonPressed(MediaControlsBackend::Button::play);
    QCOMPARE(calls.size(), 4);
}

// The media controls' volume (MPRIS Volume) sets the level of the station
// playing, and shows each station's own level when it plays again.
void DesktopTest::mediaControlsVolumeIsTheStationsOwn()
{
    auto controls = std::make_unique<FakeControls>();
    FakeControls *fake = controls.get();
    MediaControlsService media(std::move(controls), Base);
    QCoro::waitFor(media.init());
    FakePlayer *player = nullptr;
    ProviderScope scope(ApiConfig("http://127.0.0.1:9"),
        {.preferencesPath = m_dir.filePath("preferences.json"),
         .mediaControls = &media,
         .makePlayer = playingFakePlayers(player)});
    PlayerNotifier *notifier = scope.playerProvider.read();
    QTRY_COMPARE(player->lastVolume, 0.7); // the saved volume, none stored yet
    auto playing = [](qint64 id) {
        RadioStation station;
        station.stationId = id;
        station.url = QStringLiteral("http://127.0.0.1:9/%1").arg(id);
        return station;
    };
    // Each level is waited for before the next station starts, so that 0.3 is surely stored for
    // station 7 before 0.9 is set for station 8.
    for (const auto &[id, level] : std::initializer_list<std::pair<qint64, double>>{{7, 0.3}, {8, 0.9}}) {
        QCoro::waitFor(notifier->play(playing(id)));
        Q_EMIT fake->volumeRequested(level);
        QTRY_COMPARE(fake->volumes.last(), level);
    }
    QCoro::waitFor(notifier->play(playing(7)));
    // The last level shown was the 0.9 of station 8, so 0.3 can come only from what was kept for
    // station 7.
    QTRY_COMPARE(fake->volumes.last(), 0.3);
    QCOMPARE(player->lastVolume, 0.3);
    // Going back to station 7 must not overwrite what station 8 has. The -1 stands for no stored
    // level and fails the comparison.
    QCOMPARE(scope.stationVolumesProvider.read()->find(8).value_or(-1), 0.9);
    // The file lies in the same folder as the preferences, although the scope was given just the
    // path of those.
    QVERIFY(QFile::exists(m_dir.filePath("station-volumes.json")));
}

void DesktopTest::failedMediaControlsRememberNothing()
{
    auto controls = std::make_unique<FakeControls>();
    controls->fails = true;
    FakeControls *fake = controls.get();
    MediaControlsService service(std::move(controls), Base);
    LogCapture log;
    QCoro::waitFor(service.init());
    // Once the start has failed, updates are swallowed: nothing reaches the backend, and the exact
    // log below shows that they are not reported either.
    service.updateStation(stationWith(QStringLiteral("Croatia"), std::nullopt));
    service.updatePlaybackState(true);
    QVERIFY(fake->shown.isEmpty());
    QVERIFY(fake->playing.isEmpty());
    QCoro::waitFor(service.dispose());
    QCOMPARE(log.lines(), (QStringList{"[WindowsMediaNotification] Error initializing SMTC: no bridge",
                                       "[WindowsMediaNotification] Disposing SMTC...",
                                       "[WindowsMediaNotification] SMTC disposed successfully"}));
    // stop() is not called on a backend that never started, though dispose() still runs through
    // and logs its end.
    QVERIFY(!fake->stopped);
}

// --- XDG autostart

void DesktopTest::autostartExecQuoting_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QString>("exec");
    QTest::newRow("plain") << "/usr/bin/tavuro-radio" << R"("/usr/bin/tavuro-radio")";
    QTest::newRow("space") << "/home/a b/tavuro-radio" << R"("/home/a b/tavuro-radio")";
    // Quotes, the dollar sign, the backtick and the backslash each get a backslash in front, while
    // the percent sign is doubled, as it would otherwise begin a field code in a desktop entry.
    QTest::newRow("reserved") << R"(/x/"q"$`\%/r)" << R"("/x/\"q\"\$\`\\%%/r")";
}

void DesktopTest::autostartExecQuoting()
{
    QFETCH(QString, program);
    QFETCH(QString, exec);
    QCOMPARE(XdgAutostart::execFor(program), exec);
    // Reading the line back must give the original path again, because disable() has to recognise
    // the program an entry names.
    QCOMPARE(XdgAutostart::programOf(exec), program);
}

void DesktopTest::autostartEntryWrittenKeptWhenForeignRemovedWhenOurs()
{
    XdgAutostart autostart(m_dir.filePath("autostart"));
    const QString ours = "/home/a b/tavuro-radio";
    // The folder does not exist yet, so enable() has to make it as well as the entry.
    autostart.enable(ours);
    QFile entry(autostart.entryPath());
    QVERIFY(entry.open(QIODevice::ReadOnly));
    const QByteArray text = entry.readAll();
    entry.close();
    QVERIFY(text.startsWith("[Desktop Entry]\n"));
    // The line breaks on both sides make sure that this is the whole line, with nothing before the
    // key or after the closing quote.
    QVERIFY(text.contains("\nExec=\"/home/a b/tavuro-radio\"\n"));
    QVERIFY(autostart.entryPath().endsWith("/autostart/app.tavuro.Radio.desktop"));

    // Another copy's entry is not ours to remove.
    autostart.disable("/usr/bin/tavuro-radio");
    QVERIFY(QFile::exists(autostart.entryPath()));
    autostart.disable(ours);
    QVERIFY(!QFile::exists(autostart.entryPath()));
    autostart.disable(ours); // nothing there: nothing to do
}

// The playlist dialog never opens in the folder the app was started from:
// the last folder used while it exists, else documents, else home.
void DesktopTest::playlistDialogStartFolder_data()
{
    QTest::addColumn<bool>("documentsExist");
    QTest::addColumn<QString>("lastUsed");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing used, no documents folder: home") << false << QString() << QStringLiteral("home");
    QTest::newRow("nothing used, a documents folder: documents") << true << QString() << QStringLiteral("home/Documents");
    QTest::newRow("the last folder used") << true << QStringLiteral("music/lists") << QStringLiteral("music/lists");
    // Nothing in the test makes the folder "gone", so a remembered path that is no longer there
    // has to be passed over.
    QTest::newRow("the last folder, since removed: home") << false << QStringLiteral("gone") << QStringLiteral("home");
}

void DesktopTest::playlistDialogStartFolder()
{
    QFETCH(bool, documentsExist);
    QFETCH(QString, lastUsed);
    QFETCH(QString, expected);

    QTemporaryDir root;
    const QString home = root.filePath(QStringLiteral("home"));
    QVERIFY(QDir().mkpath(home));
    QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("music/lists"))));
    if (documentsExist)
        QVERIFY(QDir().mkpath(root.filePath(QStringLiteral("home/Documents"))));
    const QByteArray oldHome = qgetenv("HOME");
    const QByteArray oldConfig = qgetenv("XDG_CONFIG_HOME");
    // The documents folder is looked up from the home folder and the user's settings. Both are
    // pointed into the temporary folder, so the machine's own settings cannot change the result.
    qputenv("HOME", home.toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", root.filePath(QStringLiteral("home/.config")).toLocal8Bit());
    // The working folder is somewhere else again.
    const QString before = QDir::currentPath();
    // The folder music is not the expected answer of any row, so a dialog that opened in the
    // working folder would fail them all.
    QDir::setCurrent(root.filePath(QStringLiteral("music")));

    // An empty name is passed on as empty: joined to the root it would give the root folder
    // itself, which exists and would be taken as the last one used.
    const QString chosen = FileChooser::startFolder(lastUsed.isEmpty() ? QString() : root.filePath(lastUsed));

    // Everything is put back before the comparison, because a failing QCOMPARE returns at once and
    // would leave later code with a home folder that is about to be deleted.
    QDir::setCurrent(before);
    qputenv("HOME", oldHome);
    // A variable that was not set is removed again, since one that is set but empty is not the
    // same thing.
    if (oldConfig.isNull())
        qunsetenv("XDG_CONFIG_HOME");
    else
        qputenv("XDG_CONFIG_HOME", oldConfig);
    // Canonical paths are compared, as the temporary folder may be reached through a symbolic link
    // and the same folder then has two spellings.
    QCOMPARE(QDir(chosen).canonicalPath(), QDir(root.filePath(expected)).canonicalPath());
}

// The tests show windows and ask for the focus, so they need an application object with a display
// connection, not the one without a user interface.
QTEST_MAIN(DesktopTest)
#include "tst_desktop.moc"
