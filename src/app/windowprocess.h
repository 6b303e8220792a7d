#pragma once

#include "desktop/foreground.h"

#include <QObject>

#include <functional>

class QProcess;
class RemoteHost;
class WindowsService;

// The player's side of the window: the window lives in a process of its
// own, started when it is to be shown and ending once it has been hidden in
// the tray for a while, so that a radio playing in the tray holds nothing
// of its screens. Started as this program with `--window` and the name of
// the player's link, and `--shown-before` for every window after the first
// of a run, which opens on its pages without the splash. The link's secret
// for that start goes to the window on its standard input, which only the
// two processes hold, and only the process started is let in.
class WindowProcess : public QObject
{
    Q_OBJECT

public:
    static constexpr const char *WindowArgument = "--window";
    static constexpr const char *ShownBeforeArgument = "--shown-before";
    // The secret's line on the window's standard input: hex and a newline.
    static constexpr qint64 SecretLineLimit = 128;

    // `allowForeground` lets the window's process come to the front as it is
    // shown (the system's own rule; tests watch it).
    using AllowForeground = std::function<void(qint64 pid)>;

    WindowProcess(RemoteHost *host, WindowsService *windows, AllowForeground allowForeground = &::allowForeground,
        QObject *parent = nullptr);
    ~WindowProcess() override;

    // Shows the window, starting its process when none runs.
    void show();

private:
    [[nodiscard]] bool isRunning() const;
    void start();
    void sendRules();
    void onEvent(quint16 event, const QVariantList &arguments);

    RemoteHost *m_host;
    WindowsService *m_windows;
    AllowForeground m_allowForeground;
    QProcess *m_process = nullptr;
    int m_starts = 0;
    bool m_active = false;
};
