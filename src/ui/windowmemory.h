#pragma once

#include <chrono>
#include <functional>

class QQuickWindow;

// Calls GIVEBACK once WINDOW, having drawn, has drawn nothing more for DELAY:
// what a burst of frames used and freed (rows made and dropped while a list
// scrolled, the pictures they were painted into) goes back to the system
// then, once, rather than staying with the allocator. Nothing runs while the
// window stands still.
void giveBackMemoryWhenStill(QQuickWindow *window, std::function<void()> giveBack, std::chrono::milliseconds delay);
