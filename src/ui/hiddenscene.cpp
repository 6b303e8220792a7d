#include "ui/hiddenscene.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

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
