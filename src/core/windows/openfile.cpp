// A folder holding an open file cannot be moved or renamed: the file is
// where it was opened.
#include "core/openfile.h"

#include <QFileDevice>

namespace OpenFile {

QString currentPath(const QFileDevice &file)
{
    return file.isOpen() ? file.fileName() : QString();
}

} // namespace OpenFile
