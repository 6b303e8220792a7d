#pragma once

#include "trayhost.h"
#include "trayicon.h"

#include <QIcon>
#include <QMap>

#include <memory>

class QAction;
class QMenu;
class QSystemTrayIcon;

// The tray icon on QSystemTrayIcon: the notification area on Windows, the
// StatusNotifierItem or X11 system tray on Linux desktops. The icon itself
// is made when it is first shown while the desktop's tray is there: Qt
// settles how its tray icons reach the desktop when the first one is made,
// so one made before a panel starts would never show in it.
class QtTrayIcon : public TrayIcon
{
public:
    explicit QtTrayIcon(std::unique_ptr<TrayHost> host, QObject *parent = nullptr);
    ~QtTrayIcon() override;

    [[nodiscard]] bool isAvailable() const override;
    bool setIcon(const QString &path) override;
    void setToolTip(const QString &text) override;
    void setMenu(const QList<MenuItem> &items) override;
    void setItemEnabled(const QString &key, bool enabled) override;
    void show() override;
    void remove() override;
    void showMessage(const QString &title, const QString &text, const QImage &picture) override;

private:
    std::unique_ptr<TrayHost> m_host;
    std::unique_ptr<QMenu> m_menu;
    QSystemTrayIcon *m_icon = nullptr;
    QIcon m_picture;
    QString m_toolTip;
    QMap<QString, QAction *> m_actions;
};
