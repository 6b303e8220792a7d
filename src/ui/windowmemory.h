#pragma once

#include <chrono>
#include <functional>

class QQuickWindow;

// A hidden window drawn through a graphics device lets go of its whole scene
// on hide (the window is not kept persistent). Qt Quick's software renderer
// keeps it all instead, and the scene nodes of items deleted while hidden,
// such as pages let go, with the pictures cached for them, wait for the next
// frame to be freed, which a hidden window never draws. This draws one frame
// off screen, so that they go now; the frame itself is dropped. Does nothing
// for a shown window or one drawn through a graphics device (drawing there
// would make its graphics afresh). Returns whether it drew.
bool releaseDeletedItemsWhileHidden(QQuickWindow *window);

// Calls GIVEBACK once WINDOW, having drawn, has drawn nothing more for DELAY:
// what a burst of frames used and freed (rows made and dropped while a list
// scrolled, the pictures they were painted into) goes back to the system
// then, once, rather than staying with the allocator. Nothing runs while the
// window stands still.
void giveBackMemoryWhenStill(QQuickWindow *window, std::function<void()> giveBack, std::chrono::milliseconds delay);
