#include "ui/windowmemory.h"

#include <QQuickWindow>
#include <QSGRendererInterface>
#include <QTimer>

bool releaseDeletedItemsWhileHidden(QQuickWindow *window)
{
    if (!window || window->isVisible())
        return false;
    const QSGRendererInterface *renderer = window->rendererInterface();
    if (!renderer || renderer->graphicsApi() != QSGRendererInterface::Software)
        return false;
    // The software render loop draws a grab even while the window is hidden,
    // and its frame begins by deleting the nodes of items gone since the last.
    (void)window->grabWindow();
    return true;
}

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
