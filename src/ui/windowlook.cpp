#include "windowlook.h"

#include <QFontDatabase>
#include <QQuickStyle>
#include <QQuickWindow>

void useWindowLook()
{
    QFontDatabase::addApplicationFont(QStringLiteral(":/Tavuro/fonts/MaterialIcons-Regular.ttf"));
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Text drawn from the system's own glyphs, as desktop programs do: sharp
    // at the small sizes the rows use, and cheaper to draw in every frame of
    // a scroll than signed-distance-field text.
    QQuickWindow::setTextRenderType(QQuickWindow::NativeTextRendering);
}
