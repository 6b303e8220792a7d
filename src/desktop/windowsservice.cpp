/*
 * Runs the program's tray icon and keeps the window-closing and login settings that go with it.
 * init() builds the icon, its tooltip and its menu from stored state; setters called earlier only
 * store their values for it to pick up. After that, changes go to the tray while m_listening is
 * true, and the tray's signals come back as window, menu and availability events. The window
 * itself is reached through two callbacks, and others learn of changed closing rules from
 * windowRulesChanged. exitApp() awaits the cleanup, disposes of the tray and then ends the
 * program.
 */
#include "windowsservice.h"
#include "desktoplog.h"

#include "qttrayicon.h"

#include "core/plainline.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <QCoro/QCoroTimer>

namespace {

const LogTag logLine(lcDesktop, "WindowsService");

const QString AppName = QStringLiteral("Tavuro Radio");
// Where the installed program keeps its assets, beside the executable.
const QString InstalledAssets = QStringLiteral("data");
// The picture built into the program, for when no file is found.
const QString BuiltInIcon = QStringLiteral(":/Tavuro/qml/assets/icons/app_icon.png");

} // namespace

// Tray, launchAtLogin and exit may each be empty; the methods test for that before use.
WindowsService::WindowsService(Facilities facilities, QObject *parent)
    : QObject(parent)
    , m_facilities(std::move(facilities))
{
}

WindowsService::~WindowsService() = default;

// The first call must come after the application object exists: the paths are read from it, and it
// becomes the service's parent. The working directory is fixed at that moment, so a later change
// of directory does not move the icon search.
WindowsService *WindowsService::instance()
{
    static WindowsService *service = [] {
        Facilities facilities;
        facilities.tray = std::make_unique<QtTrayIcon>(systemTrayHost());
        facilities.launchAtLogin = systemLaunchAtLogin();
        facilities.executable = QCoreApplication::applicationFilePath();
        facilities.workingDirectory = QDir::currentPath();
        facilities.executableDirectory = QCoreApplication::applicationDirPath();
        facilities.exit = [](int code) { QCoreApplication::exit(code); };
        return new WindowsService(std::move(facilities), QCoreApplication::instance());
    }();
    return service;
}

// The order is the preference: working directory first, then the data folder beside the
// executable, then the built-in picture. With the executable in C:/Apps/Radio, the fourth
// candidate is C:/Apps/Radio/data/assets/icons/app_icon.ico.
QStringList WindowsService::iconCandidates() const
{
    const QDir here(m_facilities.workingDirectory);
    const QDir installed(QDir(m_facilities.executableDirectory).filePath(InstalledAssets));
    return {here.filePath(QStringLiteral("assets/icons/app_icon.ico")),
            here.filePath(QStringLiteral("assets/icons/app_icon.png")),
            here.filePath(QStringLiteral("windows/runner/resources/app_icon.ico")),
            installed.filePath(QStringLiteral("assets/icons/app_icon.ico")),
            installed.filePath(QStringLiteral("assets/icons/app_icon.png")),
            BuiltInIcon};
}

QCoro::Task<> WindowsService::init()
{
    if (m_initialized)
        co_return;
    try {
        // Set before the tray is built, because onTrayAvailability ignores a tray that appears
        // while this is false.
        m_listening = true;
        setUpTray();
        if (!m_facilities.launchAtLogin)
            throw std::runtime_error("no launch-at-login facility");
        m_initialized = true;
        logLine(QStringLiteral("Initialized successfully"));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("Failed to initialize: ") + QString::fromUtf8(error.what()));
    }
}

void WindowsService::setUpTray()
{
    TrayIcon *tray = m_facilities.tray.get();
    // A missing tray is only logged, so init() can still succeed and autostart still works without
    // one.
    if (!tray) {
        logLine(QStringLiteral("Failed to initialize system tray: no tray facility"));
        return;
    }
    connect(tray, &TrayIcon::activated, this, [this] { showWindow(); });
    connect(tray, &TrayIcon::menuItemClicked, this, &WindowsService::onTrayMenuItemClick);
    connect(tray, &TrayIcon::availabilityChanged, this, &WindowsService::onTrayAvailability);

    // Kept only if no candidate exists; setIcon then reports whether it could be used, and a
    // failure does not stop the setup.
    QString icon = QStringLiteral("windows/runner/resources/app_icon.ico");
    for (const QString &candidate : iconCandidates()) {
        if (QFileInfo::exists(candidate)) {
            logLine(QStringLiteral("Found tray icon at: ") + candidate);
            icon = candidate;
            break;
        }
    }
    if (!tray->setIcon(icon))
        logLine(QStringLiteral("Could not set tray icon: %1 is not a picture").arg(icon));
    // Hands over whatever showToolTip stored before there was a listening tray.
    tray->setToolTip(m_toolTip);
    fillTrayMenu();
    if (tray->isAvailable())
        tray->show();
    else
        logLine(QStringLiteral("No system tray yet: the icon shows when one starts"));
}

void WindowsService::onTrayAvailability()
{
    // Made with its picture, tooltip and menu as they are now.
    if (m_listening && m_facilities.tray->isAvailable()) {
        logLine(QStringLiteral("System tray available: showing the icon"));
        m_facilities.tray->show();
    }
    // Sent whether the tray came or went, since trayAvailable() may now answer differently.
    Q_EMIT windowRulesChanged();
}

// A notice that arrives before init() or after dispose() is dropped, not queued.
void WindowsService::showBalloon(const QString &title, const QString &text, const QImage &picture)
{
    if (m_listening && m_facilities.tray)
        m_facilities.tray->showMessage(title, text, picture);
}

// False until setWindowElsewhere has supplied a callback.
bool WindowsService::isWindowActive() const
{
    return m_activeElsewhere && m_activeElsewhere();
}

void WindowsService::setWindowElsewhere(std::function<void()> show, std::function<bool()> isActive)
{
    m_showElsewhere = std::move(show);
    m_activeElsewhere = std::move(isActive);
}

// Builds the line from the parts that are present: station "Harbour", artist "Ann" and title
// "Dawn" give "Tavuro Radio — Harbour: Ann – Dawn". Without a title the artist is left out too,
// and without a station only the program's name remains.
void WindowsService::setNowPlaying(const QString &station, const QString &artist, const QString &title)
{
    QString text = AppName;
    const QString name = plainLine(station, StationNameLimit);
    if (!name.isEmpty()) {
        text += QStringLiteral(" \u2014 ") + name;
        const QString by = plainLine(artist, ToolTipLimit);
        const QString song = plainLine(title, ToolTipLimit);
        if (!song.isEmpty())
            text += QStringLiteral(": ") + (by.isEmpty() ? song : by + QStringLiteral(" \u2013 ") + song);
    }
    // Stored without the recording mark, so setRecording(false) can bring the plain text back.
    m_nowPlaying = text;
    showToolTip();
}

void WindowsService::setRecording(bool recording)
{
    m_recording = recording;
    showToolTip();
}

void WindowsService::showToolTip()
{
    QString text = m_nowPlaying;
    if (m_recording)
        text = QCoreApplication::translate("WindowsService", "\u25CF Recording") + QStringLiteral(" \u2014 ") + text;
    text = plainLine(text, ToolTipLimit);
    // Compared after plainLine, in the form that was stored, so an unchanged text does not reach
    // the tray again.
    if (text == m_toolTip)
        return;
    m_toolTip = text;
    if (m_listening && m_facilities.tray)
        m_facilities.tray->setToolTip(text);
}

// Callers make sure there is a tray. Two entries give show, blank item, both entries, blank item,
// exit; with no entries the second blank item is left out.
void WindowsService::fillTrayMenu()
{
    QList<TrayIcon::MenuItem> menu{{QStringLiteral("show"), QCoreApplication::translate("TrayMenu", "Show")}, {}};
    for (const MenuEntry &entry : std::as_const(m_entries))
        menu.append({entry.key, entry.text, entry.enabled});
    if (!m_entries.isEmpty())
        menu.append(TrayIcon::MenuItem{});
    menu.append({QStringLiteral("exit"), QCoreApplication::translate("TrayMenu", "Exit")});
    m_facilities.tray->setMenu(menu);
}

void WindowsService::setMenuEntries(QList<MenuEntry> entries)
{
    m_entries = std::move(entries);
    if (m_listening && m_facilities.tray)
        fillTrayMenu();
}

// Changes the one item in place instead of rebuilding the menu; the stored entry changes too, so
// the next rebuild keeps the state.
void WindowsService::setEntryEnabled(const QString &key, bool enabled)
{
    for (MenuEntry &entry : m_entries) {
        if (entry.key == key && entry.enabled != enabled) {
            entry.enabled = enabled;
            if (m_facilities.tray)
                m_facilities.tray->setItemEnabled(key, enabled);
        }
    }
}

void WindowsService::setEntryText(const QString &key, const QString &text)
{
    bool changed = false;
    for (MenuEntry &entry : m_entries) {
        if (entry.key == key && entry.text != text) {
            entry.text = text;
            changed = true;
        }
    }
    // One rebuild after the loop, and none if the key is unknown or the text is the same.
    if (changed && m_listening && m_facilities.tray)
        fillTrayMenu();
}

bool WindowsService::trayAvailable() const
{
    return m_facilities.tray && m_facilities.tray->isAvailable();
}

QCoro::Task<> WindowsService::showWindow()
{
    if (m_showElsewhere)
        m_showElsewhere();
    co_return;
}

QCoro::Task<> WindowsService::setPreventClose(bool prevent)
{
    m_preventClose = prevent;
    Q_EMIT windowRulesChanged();
    co_return;
}

QCoro::Task<> WindowsService::setMinimizeToTray(bool enabled)
{
    m_minimizeToTray = enabled;
    Q_EMIT windowRulesChanged();
    co_return;
}

// A failure in enable or disable is held in the returned task and reaches only a caller that
// awaits it.
QCoro::Task<> WindowsService::setAutostart(bool enabled)
{
    // Until init has run the entry is left alone.
    if (!m_initialized || !m_facilities.launchAtLogin)
        co_return;
    if (enabled)
        m_facilities.launchAtLogin->enable(m_facilities.executable);
    else
        m_facilities.launchAtLogin->disable(m_facilities.executable);
}

// "show" and "exit" are taken first, so an entry with either key would never run its action.
// Otherwise the first entry with the key decides, even if it is disabled.
void WindowsService::onTrayMenuItemClick(const QString &key)
{
    if (key == QLatin1String("show")) {
        showWindow();
        return;
    }
    if (key == QLatin1String("exit")) {
        exitApp();
        return;
    }
    for (const MenuEntry &entry : std::as_const(m_entries)) {
        if (entry.key == key) {
            if (entry.enabled && entry.action)
                entry.action();
            return;
        }
    }
}

// The cleanup finishes before the tray goes. If it throws, dispose() and the delay are skipped,
// but the exit call below the catch is still made.
QCoro::Task<> WindowsService::exitApp()
{
    logLine(QStringLiteral("Starting clean exit..."));
    try {
        if (exitCleanup)
            co_await exitCleanup();
        dispose();
        co_await QCoro::sleepFor(m_facilities.exitDelay);
        logLine(QStringLiteral("Clean exit complete"));
    } catch (const std::exception &error) {
        logLine(QStringLiteral("Error during exit cleanup: ") + QString::fromUtf8(error.what()));
    }
    if (m_facilities.exit)
        m_facilities.exit(0);
}

void WindowsService::dispose()
{
    if (!m_initialized)
        return;
    logLine(QStringLiteral("Disposing..."));
    // Cleared first, so that later tooltip, menu and balloon updates no longer reach the removed
    // icon.
    m_listening = false;
    if (m_facilities.tray) {
        // Drops the connections made in setUpTray; otherwise another init() would connect them
        // twice and each click would be handled twice.
        m_facilities.tray->disconnect(this);
        m_facilities.tray->remove();
    }
    // Lets init() run again, and until then setAutostart does nothing.
    m_initialized = false;
    logLine(QStringLiteral("Disposed successfully"));
}
