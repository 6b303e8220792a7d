/*
 * Runs the probe on its own thread from construction; choose() then waits for its reason and, if
 * there is one, switches Qt Quick to software drawing.
 */
#include "graphicscheck.h"
#include "desktoplog.h"

#include "core/logtag.h"

#include <QQuickWindow>
#include <QSGRendererInterface>

namespace {

const LogTag logLine(lcDesktop, "Main");

// A renderer the user or a test chose with Qt's own variables stays chosen.
bool rendererChosenOutside()
{
    return !qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") || !qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND");
}

} // namespace

GraphicsCheck::GraphicsCheck(std::function<QString()> probe)
{
    if (!rendererChosenOutside())
        m_failure = std::async(std::launch::async, std::move(probe));
}

QString GraphicsCheck::choose()
{
    // Invalid when an outside choice kept the probe from starting, and after an earlier choose(),
    // since get() empties the future.
    if (!m_failure.valid())
        return {};
    const QString failure = m_failure.get();
    if (failure.isEmpty())
        return {};
    // Takes effect only if set before the first Qt Quick window is made.
    QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    logLine.warning(QStringLiteral("Drawing the window in software: %1").arg(failure));
    return failure;
}
