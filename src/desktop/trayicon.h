#pragma once

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

// The system-tray icon with its context menu, as the window service uses it.
// The app's is QSystemTrayIcon's; tests give their own.
class TrayIcon : public QObject
{
    Q_OBJECT

public:
    struct MenuItem
    {
        QString key; // empty for a separator
        QString label;
        bool enabled = true;
    };

    using QObject::QObject;

    // Whether the desktop shows tray icons now.
    [[nodiscard]] virtual bool isAvailable() const = 0;
    // False when the file cannot be made into an icon.
    virtual bool setIcon(const QString &path) = 0;
    virtual void setToolTip(const QString &text) = 0;
    virtual void setMenu(const QList<MenuItem> &items) = 0;
    virtual void setItemEnabled(const QString &key, bool enabled) = 0;
    // Shows the icon; while the desktop has no tray, nothing (show again
    // once it has one).
    virtual void show() = 0;
    virtual void remove() = 0;
    // A balloon from the icon, in place of the one before; nothing while
    // the icon is not shown.
    virtual void showMessage(const QString &title, const QString &text, const QImage &picture)
    {
        Q_UNUSED(title)
        Q_UNUSED(text)
        Q_UNUSED(picture)
    }

Q_SIGNALS:
    // The icon itself was clicked with the primary button.
    void activated();
    void menuItemClicked(const QString &key);
    // isAvailable() changed: a panel started, or went away.
    void availabilityChanged();
};
