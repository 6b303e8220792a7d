#include "ui/windowmemory.h"

#include <QQuickWindow>
#include <QTimer>

void giveBackMemoryWhenStill(QQuickWindow *window, std::function<void()> giveBack, std::chrono::milliseconds delay)
{
    auto *still = new QTimer(window);
    still->setSingleShot(true);
    still->setInterval(delay);
    QObject::connect(still, &QTimer::timeout, window, std::move(giveBack));
    // Emitted on the render thread where there is one: the timer is restarted
    // on its own thread.
    QObject::connect(window, &QQuickWindow::frameSwapped, still, qOverload<>(&QTimer::start));
}
