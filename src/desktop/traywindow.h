#pragma once

#include <QObject>
#include <QRect>

#include <functional>

class QWindow;

// The main window's side of the tray. A close request hides the window in
// the tray while the app prevents closing, and otherwise lets it close, the
// app ending with it; a minimise hides it in the tray while the listener
// asks for that. With no tray to come back from, both go to the taskbar.
// Shown again, the window comes back raised and active where it was.
class TrayWindow : public QObject
{
public:
    // What the player's side says a close and a minimise do.
    struct Rules
    {
        bool preventClose = true;
        bool minimizeToTray = true;
        bool tray = true;
    };

    // `closing` is called on a close that is let through.
    TrayWindow(QWindow *window, std::function<void()> closing);

    void setRules(const Rules &rules) { m_rules = rules; }
    void show();
    void hideToTray();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWindow *m_window;
    std::function<void()> m_closing;
    Rules m_rules;
    // Where the window was when it went to the tray.
    QRect m_shownGeometry;
};
