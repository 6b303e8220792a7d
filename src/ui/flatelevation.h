#pragma once

#include <QQmlAbstractUrlInterceptor>

class QQmlEngine;

// Where the window is drawn in software, the engine loads the app's
// FlatElevation in place of the Material style's elevation effects, shader
// effects that the software renderer cannot draw (see FlatElevation.qml).
// Every other file loads as it is.
class FlatElevation : public QQmlAbstractUrlInterceptor
{
public:
    // Installs the stand-in on ENGINE when the window is to be drawn in
    // software: chosen by the app, or by the user through QT_QUICK_BACKEND.
    // Before the first file is loaded, as the style's files are compiled
    // with the first screen that uses them.
    static void installWhereNeeded(QQmlEngine *engine);

    QUrl intercept(const QUrl &url, QQmlAbstractUrlInterceptor::DataType type) override;
};
