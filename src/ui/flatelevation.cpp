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
    if (type == QmlFile && url.path().endsWith(QLatin1String("/QtQuick/Controls/Material/impl/ElevationEffect.qml")))
        return QUrl(QStringLiteral("qrc:/Tavuro/qml/common/FlatElevation.qml"));
    return url;
}
