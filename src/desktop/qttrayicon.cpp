#include "qttrayicon.h"

#include <QMenu>
#include <QSystemTrayIcon>

QtTrayIcon::QtTrayIcon(QObject *parent)
    : TrayIcon(parent)
    , m_menu(std::make_unique<QMenu>())
    , m_icon(new QSystemTrayIcon(this))
{
    // The context menu pops up by itself on the secondary button.
    connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT activated();
    });
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::isAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

bool QtTrayIcon::setIcon(const QString &path)
{
    const QIcon icon(path);
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return false;
    m_icon->setIcon(icon);
    return true;
}

void QtTrayIcon::setToolTip(const QString &text)
{
    m_icon->setToolTip(text);
}

void QtTrayIcon::setMenu(const QList<MenuItem> &items)
{
    m_menu->clear();
    m_actions.clear();
    for (const MenuItem &item : items) {
        if (item.key.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(item.label);
        action->setEnabled(item.enabled);
        connect(action, &QAction::triggered, this, [this, key = item.key] { Q_EMIT menuItemClicked(key); });
        m_actions.insert(item.key, action);
    }
    m_icon->setContextMenu(m_menu.get());
}

void QtTrayIcon::setItemEnabled(const QString &key, bool enabled)
{
    if (QAction *action = m_actions.value(key))
        action->setEnabled(enabled);
}

void QtTrayIcon::show()
{
    m_icon->show();
}

void QtTrayIcon::remove()
{
    m_icon->hide();
}
