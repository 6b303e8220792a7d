#pragma once

#include "trayicon.h"

#include <QMap>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon on QSystemTrayIcon: the notification area on Windows, the
// StatusNotifierItem or X11 system tray on Linux desktops.
class QtTrayIcon : public TrayIcon
{
public:
    explicit QtTrayIcon(QObject *parent = nullptr);
    ~QtTrayIcon() override;

    [[nodiscard]] bool isAvailable() const override;
    bool setIcon(const QString &path) override;
    void setToolTip(const QString &text) override;
    void setMenu(const QList<MenuItem> &items) override;
    void setItemEnabled(const QString &key, bool enabled) override;
    void show() override;
    void remove() override;

private:
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon;
    QMap<QString, QAction *> m_actions;
};
