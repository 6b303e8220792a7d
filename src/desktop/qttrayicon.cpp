/*
 * Keeps picture, tooltip and menu in members, so they can be set before a tray icon exists. show
 * creates the QSystemTrayIcon from them once the host reports a tray; later setters update both
 * the stored value and the live icon. Clicks and menu choices leave as signals.
 */
#include "qttrayicon.h"

#include <QMenu>
#include <QPixmap>
#include <QSystemTrayIcon>

namespace {

// How long a song's balloon stays, where the system lets a program choose.
constexpr int BalloonMs = 8'000;

} // namespace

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
    // A path that cannot be loaded may still give a non-null QIcon, so the sizes are checked too;
    // on failure the previous picture stays.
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
    // Clearing the menu deletes its actions, so the pointers kept by key must go with them.
    m_actions.clear();
    for (const MenuItem &item : items) {
        if (item.key.isEmpty()) {
            m_menu->addSeparator();
            continue;
        }
        QAction *action = m_menu->addAction(item.label);
        action->setEnabled(item.enabled);
        // The key is captured by copy because the items may be gone when the entry is clicked.
        connect(action, &QAction::triggered, this, [this, key = item.key] { Q_EMIT menuItemClicked(key); });
        m_actions.insert(item.key, action);
    }
}

void QtTrayIcon::setItemEnabled(const QString &key, bool enabled)
{
    // An unknown key gives a null pointer and is ignored.
    if (QAction *action = m_actions.value(key))
        action->setEnabled(enabled);
}

void QtTrayIcon::show()
{
    if (!m_icon) {
        // Nothing is remembered here: show must be called again once a tray appears.
        if (!m_host->isPresent())
            return;
        m_icon = new QSystemTrayIcon(m_picture, this);
        m_icon->setToolTip(m_toolTip);
        // The icon does not take ownership; m_menu keeps the menu, and setMenu refills that same
        // object.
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
    // The icon is only hidden, so the next show reuses it without asking the host.
    if (m_icon)
        m_icon->hide();
}

void QtTrayIcon::showMessage(const QString &title, const QString &text, const QImage &picture)
{
    if (!m_icon || !m_icon->isVisible())
        return;
    // Without a picture of its own the balloon shows the program's.
    const QIcon icon = picture.isNull() ? m_picture : QIcon(QPixmap::fromImage(picture));
    m_icon->showMessage(title, text, icon, BalloonMs);
}
