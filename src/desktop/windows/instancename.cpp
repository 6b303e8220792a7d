// On Windows the bare name becomes the named pipe \\.\pipe\tav_radio_player_instance.
// Qt's server does not ask for the pipe's first instance, so the claim is a
// lock file in the user's own temporary folder (%TEMP%), which no other user
// can reach.
#include "desktop/singleinstance.h"

#include <QDir>

QString SingleInstance::systemServerName()
{
    return Name;
}

QString SingleInstance::systemLockPath()
{
    return QDir::tempPath() + QLatin1Char('/') + Name + QStringLiteral(".lock");
}
