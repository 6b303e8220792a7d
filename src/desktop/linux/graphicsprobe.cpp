#include "desktop/linux/graphicsprobe.h"

#include "desktop/graphicscheck.h"

#include <QDir>
#include <QFile>

#include <unistd.h>

namespace {

bool usable(const QString &path)
{
    return ::access(QFile::encodeName(path).constData(), R_OK | W_OK) == 0;
}

// Mesa's own reading of a yes/no variable.
bool meansYes(const QByteArray &value)
{
    const QByteArray v = value.trimmed().toLower();
    return v == "1" || v == "true" || v == "yes" || v == "y";
}

} // namespace

QString emulatedOpenGlReason(const QString &deviceDir, const QByteArray &alwaysSoftware)
{
    if (meansYes(alwaysSoftware))
        return QStringLiteral("Mesa is told to draw in software");
    // A kernel graphics driver's nodes (render nodes, or the card nodes of
    // older stacks), or NVIDIA's own driver's control node.
    const QDir dri(deviceDir + QStringLiteral("/dri"));
    const QStringList nodes = dri.entryList({QStringLiteral("renderD*"), QStringLiteral("card*")}, QDir::Files | QDir::System);
    for (const QString &node : nodes) {
        if (usable(dri.filePath(node)))
            return {};
    }
    if (usable(deviceDir + QStringLiteral("/nvidiactl")))
        return {};
    return QStringLiteral("no graphics device, so OpenGL would run on the processor");
}

// Qt Quick draws through OpenGL here. Where no graphics device is at hand
// (virtual machines and containers without graphics) Mesa would emulate one
// on the processor: LLVM compiles every pipeline, and its tens of megabytes
// stay loaded even while the window is hidden in the tray. Qt Quick's own
// software renderer draws the same window for a fraction of that.
QString GraphicsCheck::defaultPathFailure()
{
    return emulatedOpenGlReason(QStringLiteral("/dev"), qgetenv("LIBGL_ALWAYS_SOFTWARE"));
}
