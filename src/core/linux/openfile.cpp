// The kernel keeps each descriptor's path up to date across renames, and
// shows it as the link /proc/self/fd/<n>.
#include "core/openfile.h"

#include <QFile>
#include <QFileDevice>

namespace OpenFile {

QString currentPath(const QFileDevice &file)
{
    if (file.handle() < 0)
        return {};
    const QString path = QFile::symLinkTarget(QStringLiteral("/proc/self/fd/%1").arg(file.handle()));
    if (path.isEmpty() || path.endsWith(QLatin1String(" (deleted)")) || !QFile::exists(path))
        return {};
    return path;
}

} // namespace OpenFile
