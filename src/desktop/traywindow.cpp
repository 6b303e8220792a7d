#include "traywindow.h"
#include "darkframe.h"

#include <QEvent>
#include <QTimer>
#include <QWindow>

TrayWindow::TrayWindow(QWindow *window, std::function<void()> closing)
    : QObject(window)
    , m_window(window)
    , m_closing(std::move(closing))
{
    applyDarkFrame(window);
    window->installEventFilter(this);
}

void TrayWindow::show()
{
    const bool wasHidden = !m_window->isVisible();
    if (m_window->windowStates() & Qt::WindowMinimized)
        m_window->showNormal();
    else
        m_window->show();
    // A window manager may place a window it maps again anew: put it back.
    if (wasHidden && m_shownGeometry.isValid())
        m_window->setGeometry(m_shownGeometry);
    m_window->raise();
    m_window->requestActivate();
}

void TrayWindow::hideToTray()
{
    if (!m_rules.tray) {
        // No tray to come back from: the taskbar it is.
        m_window->showMinimized();
        return;
    }
    if (m_window->isVisible() && !(m_window->windowStates() & Qt::WindowMinimized))
        m_shownGeometry = m_window->geometry();
    m_window->hide();
}

bool TrayWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    if (event->type() == QEvent::Close) {
        if (m_rules.preventClose) {
            event->ignore();
            hideToTray();
            return true;
        }
        if (m_closing)
            m_closing();
        return false;
    }
    if (event->type() == QEvent::WindowStateChange && m_rules.minimizeToTray && m_rules.tray
        && (m_window->windowStates() & Qt::WindowMinimized)) {
        // After the state change has been dealt with, not inside it.
        QTimer::singleShot(0, this, [this] { hideToTray(); });
    }
    return false;
}
