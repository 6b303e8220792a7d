#include "flatelevation.h"

#include <QQmlEngine>
#include <QQuickWindow>

namespace {

bool drawnInSoftware()
{
    // Chosen by the app (QQuickWindow::setGraphicsApi), or by the user
    // through Qt's own variable, which Qt reads only when it makes the window.
    return QQuickWindow::sceneGraphBackend() == QLatin1String("software")
        || qgetenv("QT_QUICK_BACKEND") == "software";
}

} // namespace

void FlatElevation::installWhereNeeded(QQmlEngine *engine)
{
    static FlatElevation flat;
    if (drawnInSoftware())
        engine->addUrlInterceptor(&flat);
}

QUrl FlatElevation::intercept(const QUrl &url, QQmlAbstractUrlInterceptor::DataType type)
{
    // The effect of Qt 6.4's style, and the rounded one that newer styles
    // (the Windows build's) give their rounded surfaces.
    static const QLatin1String effects[] = {QLatin1String("/QtQuick/Controls/Material/impl/ElevationEffect.qml"),
        QLatin1String("/QtQuick/Controls/Material/impl/RoundedElevationEffect.qml")};
    if (type != QmlFile)
        return url;
    const QString path = url.path();
    for (const QLatin1String &effect : effects) {
        if (path.endsWith(effect))
            return QUrl(QStringLiteral("qrc:/Tavuro/qml/common/FlatElevation.qml"));
    }
    return url;
}
