// The modes are set on the descriptor or the path itself, never by changing
// the umask: that is the whole process's, and the recordings keep the
// listener's own.
#include "core/privatefiles.h"

#include <QDirIterator>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QStringList>

#include <cerrno>
#include <sys/stat.h>
#include <utility>

namespace {

constexpr mode_t FolderMode = S_IRWXU;
constexpr mode_t FileMode = S_IRUSR | S_IWUSR;

} // namespace

namespace PrivateFiles {

bool makeFolder(const QString &path)
{
    const QString target = QFileInfo(path).absoluteFilePath();
    QStringList missing;
    for (QString at = target; !QFileInfo::exists(at); at = QFileInfo(at).path()) {
        missing.prepend(at);
        if (QFileInfo(at).path() == at)
            break;
    }
    for (const QString &folder : std::as_const(missing)) {
        const QByteArray name = QFile::encodeName(folder);
        if (::mkdir(name.constData(), FolderMode) != 0 && errno != EEXIST)
            return false;
        // mkdir's mode passes through the umask: a stricter one than 077
        // would leave a folder the app cannot write.
        ::chmod(name.constData(), FolderMode);
    }
    // One an older version made. A file system without modes (a FAT disk)
    // refuses; the folder is still used, as any other there.
    if (missing.isEmpty())
        ::chmod(QFile::encodeName(target).constData(), FolderMode);
    return QFileInfo(target).isDir();
}

void narrowFoldersBelow(const QString &path)
{
    QDirIterator folders(
        path, QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::NoSymLinks, QDirIterator::Subdirectories);
    while (folders.hasNext())
        ::chmod(QFile::encodeName(folders.next()).constData(), FolderMode);
}

void narrowFile(QFileDevice &file)
{
    // QSaveFile's handle is its temporary file's, which it made with the
    // umask's mode or gave the old file's mode.
    if (file.handle() >= 0)
        ::fchmod(file.handle(), FileMode);
}

} // namespace PrivateFiles
