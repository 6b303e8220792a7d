#pragma once

#include <QList>
#include <QRect>
#include <QSize>

#include <optional>

// Where the window opens: where the listener left it, while that place is
// still on a screen; otherwise in the middle of the screen under the
// pointer. A size larger than the screen it opens on is cut to fit.
namespace WindowPlacement {

// How much of the window's top edge (its title bar, which the listener
// drags) must lie on a screen for the place to count as there.
constexpr int GripWidth = 96;
constexpr int GripHeight = 24;

// `saved`: the place kept from last time, if any; `fallback`: the size of
// a window never placed; `screens`: the work areas of the screens there
// are now; `underPointer`: the work area of the screen under the pointer.
[[nodiscard]] QRect choose(const std::optional<QRect> &saved, QSize fallback, const QList<QRect> &screens,
    const QRect &underPointer);

} // namespace WindowPlacement
