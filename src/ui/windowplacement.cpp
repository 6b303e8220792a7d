#include "windowplacement.h"

namespace WindowPlacement {

namespace {

QSize fitted(QSize size, const QRect &area)
{
    return area.isValid() ? size.boundedTo(area.size()) : size;
}

} // namespace

QRect choose(const std::optional<QRect> &saved, QSize fallback, const QList<QRect> &screens, const QRect &underPointer)
{
    if (saved && saved->width() > 0 && saved->height() > 0) {
        const QRect grip(saved->topLeft(), QSize(saved->width(), GripHeight));
        for (const QRect &screen : screens) {
            const QRect shown = grip.intersected(screen);
            if (shown.width() >= std::min(GripWidth, saved->width()) && shown.height() >= GripHeight)
                return QRect(saved->topLeft(), fitted(saved->size(), screen));
        }
    }
    // Gone off every screen (a monitor no longer attached), or never kept:
    // the middle of the screen under the pointer, at the size it had.
    const QSize size = fitted(saved && saved->isValid() ? saved->size() : fallback, underPointer);
    const QRect area = underPointer.isValid() ? underPointer : QRect(QPoint(0, 0), size);
    return QRect(QPoint(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2), size);
}

} // namespace WindowPlacement
