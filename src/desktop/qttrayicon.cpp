#include "qttrayicon.h"

#include <QMenu>
#include <QSystemTrayIcon>

QtTrayIcon::QtTrayIcon(std::unique_ptr<TrayHost> host, QObject *parent)
    : TrayIcon(parent)
    , m_host(std::move(host))
    , m_menu(std::make_unique<QMenu>())
{
    connect(m_host.get(), &TrayHost::presenceChanged, this, &TrayIcon::availabilityChanged);
}

QtTrayIcon::~QtTrayIcon() = default;

bool QtTrayIcon::isAvailable() const
{
    return m_host->isPresent();
}

bool QtTrayIcon::setIcon(const QString &path)
{
    const QIcon icon(path);
    if (icon.isNull() || icon.availableSizes().isEmpty())
        return false;
    m_picture = icon;
    if (m_icon)
        m_icon->setIcon(icon);
    return true;
}

void QtTrayIcon::setToolTip(const QString &text)
{
    m_toolTip = text;
    if (m_icon)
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
}

void QtTrayIcon::setItemEnabled(const QString &key, bool enabled)
{
    if (QAction *action = m_actions.value(key))
        action->setEnabled(enabled);
}

void QtTrayIcon::show()
{
    if (!m_icon) {
        if (!m_host->isPresent())
            return;
        m_icon = new QSystemTrayIcon(m_picture, this);
        m_icon->setToolTip(m_toolTip);
        m_icon->setContextMenu(m_menu.get());
        // The context menu pops up by itself on the secondary button.
        connect(m_icon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            if (reason == QSystemTrayIcon::Trigger)
                Q_EMIT activated();
        });
    }
    m_icon->show();
}

void QtTrayIcon::remove()
{
    if (m_icon)
        m_icon->hide();
}
