#pragma once

#include "launchatlogin.h"
#include "trayicon.h"
#include "windowcontrols.h"

#include <QObject>
#include <QStringList>

#include <QCoro/QCoroTask>

#include <chrono>
#include <functional>
#include <memory>

// Binds the program to the desktop: the main window, the tray icon and its
// menu, launch at login, hiding to the tray on close (and on minimise when
// asked), and the orderly exit from the tray. One per process (instance());
// tests build their own with stand-in facilities.
class WindowsService : public QObject, public WindowControls
{
    Q_OBJECT

public:
    struct Facilities
    {
        std::unique_ptr<TrayIcon> tray;
        LaunchAtLogin *launchAtLogin = nullptr;
        // The running executable, for launch at login.
        QString executable;
        // Where relative icon candidates are looked for, and the executable's folder.
        QString workingDirectory;
        QString executableDirectory;
        // Ends the process; QCoreApplication::exit in the app.
        std::function<void(int)> exit;
        std::chrono::milliseconds exitDelay{200};
    };

    explicit WindowsService(Facilities facilities, QObject *parent = nullptr);
    ~WindowsService() override;

    // The process's one service, with the real tray and launch at login.
    static WindowsService *instance();

    // Tray and launch at login. Never throws.
    QCoro::Task<> init();
    // The main window lives in a process of its own: what shows it (starting
    // its process when none runs), and whether it is the active window.
    void setWindowElsewhere(std::function<void()> show, std::function<bool()> isActive);
    // What the window follows on close and on minimise (a TrayWindow there).
    [[nodiscard]] bool minimizesToTray() const { return m_minimizeToTray; }
    [[nodiscard]] bool hasTray() const { return trayAvailable(); }
    [[nodiscard]] bool isInitialized() const { return m_initialized; }

    QCoro::Task<> showWindow();
    QCoro::Task<> setPreventClose(bool prevent) override;
    QCoro::Task<> setMinimizeToTray(bool enabled) override;
    QCoro::Task<> setAutostart(bool enabled) override;
    [[nodiscard]] bool preventClose() const { return m_preventClose; }

    void onTrayMenuItemClick(const QString &key);
    // The tray's Exit: clean-up, dispose, a short wait, exit code 0.
    QCoro::Task<> exitApp();
    void dispose();

    // Run by the exit path before the service is disposed (media controls).
    std::function<QCoro::Task<>()> exitCleanup;

    // One entry of the tray menu; an entry without a key is a separator.
    struct MenuEntry
    {
        QString key;
        QString text;
        std::function<void()> action;
        bool enabled = true;
    };
    // The entries between the service's own Show and Exit, in order; the
    // composition root fills them. Replaces those given before.
    void setMenuEntries(QList<MenuEntry> entries);
    // Whether an entry may be chosen now (Play/Pause only with a station).
    void setEntryEnabled(const QString &key, bool enabled);
    // What an entry says now (Record or Stop recording).
    void setEntryText(const QString &key, const QString &text);

    // What the tray icon's tooltip names: the station playing and its song
    // ("Tavuro Radio — Jazz FM: Artist – Title"); no station for nothing
    // playing, no title for the station alone. The texts come from servers
    // and streams: they are shown as one plain line, cut to fit.
    void setNowPlaying(const QString &station, const QString &artist, const QString &title);
    // While a recording runs the tooltip begins with a mark that says so.
    void setRecording(bool recording);
    [[nodiscard]] QString toolTip() const { return m_toolTip; }
    // A balloon from the tray icon (plain texts, already bounded); nothing
    // while there is no icon.
    void showBalloon(const QString &title, const QString &text, const QImage &picture);
    // Whether the main window is the active window now.
    [[nodiscard]] bool isWindowActive() const;
    // The longest tooltip, in characters: what the Windows notification area
    // takes (128 with its terminating zero).
    static constexpr qsizetype ToolTipLimit = 127;
    static constexpr qsizetype StationNameLimit = 48;

    // The tray icon candidates, in the order they are tried.
    [[nodiscard]] QStringList iconCandidates() const;

Q_SIGNALS:
    // Closing or minimising the window does something else now.
    void windowRulesChanged();

private:
    void setUpTray();
    void onTrayAvailability();
    void fillTrayMenu();
    [[nodiscard]] bool trayAvailable() const;

    Facilities m_facilities;
    std::function<void()> m_showElsewhere;
    std::function<bool()> m_activeElsewhere;
    bool m_initialized = false;
    bool m_listening = false;
    bool m_preventClose = false;
    bool m_minimizeToTray = false;
    QList<MenuEntry> m_entries;
    // The tooltip's parts, kept to make it again when one changes.
    QString m_nowPlaying = QStringLiteral("Tavuro Radio");
    bool m_recording = false;
    void showToolTip();
    QString m_toolTip = QStringLiteral("Tavuro Radio");
};
