#pragma once

#include <QObject>
#include <QVariantMap>

// What the window showed when it last hid, kept by the player's process for
// the next window of the run: a window's process ends after a while in the
// tray, and the listener's place must not end with it. The window hands it
// over on hide and reads it when it starts; the player keeps it in memory
// only (a new start of the app begins afresh), as the window gave it, within
// a bound.
class KeptView : public QObject
{
    Q_OBJECT
    // Read by a window as it connects; no window needs word of a change, so
    // none is sent back to the window that gave it.
    Q_PROPERTY(QVariantMap view READ view)

public:
    // What one view may take, as the link carries it: beyond it nothing is
    // kept (the next window starts as a new one).
    static constexpr qsizetype Limit = 3 * 1024 * 1024;

    using QObject::QObject;

    [[nodiscard]] QVariantMap view() const { return m_view; }
    // What `view` takes as the link carries it, to hold against Limit.
    [[nodiscard]] static qsizetype sizeOf(const QVariantMap &view);
    Q_INVOKABLE void keep(const QVariantMap &view);

private:
    QVariantMap m_view;
};
