// On Linux the socket lives in the user's runtime folder (mode 0700), not in
// the shared /tmp where another user could reach or squat it.
#include "desktop/singleinstance.h"

#include <QStandardPaths>

QString SingleInstance::systemServerName()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return runtime.isEmpty() ? Name : runtime + QLatin1Char('/') + Name;
}

QString SingleInstance::systemLockPath()
{
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    return (runtime.isEmpty() ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) : runtime)
        + QLatin1Char('/') + Name + QStringLiteral(".lock");
}
