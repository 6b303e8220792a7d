// %APPDATA% and %LOCALAPPDATA% are the user's alone by their access lists,
// which what is made in them inherits. Qt's permission calls here would only
// set or clear the read-only attribute, and Qt's mkdir with permissions
// builds an access list from them in place of the inherited one: neither is
// wanted, so the folders are made as any other and nothing more is done.
#include "core/privatefiles.h"

#include <QDir>

namespace PrivateFiles {

bool makeFolder(const QString &path)
{
    return QDir().mkpath(path);
}

void narrowFoldersBelow(const QString &)
{
}

void narrowFile(QFileDevice &)
{
}

} // namespace PrivateFiles
