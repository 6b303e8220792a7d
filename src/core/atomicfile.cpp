#include "atomicfile.h"

#include "privatefiles.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSaveFile>

namespace AtomicFile {

namespace {

// A write that stopped short without an error of its own is the disk
// filling up (Qt reports the error only when not one byte went out).
QString reasonFor(const QFileDevice &file, bool shortWrite)
{
    if (file.error() == QFileDevice::ResourceError || (shortWrite && file.error() == QFileDevice::NoError))
        return QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "the disk is full"));
    QString text = file.errorString();
    if (!text.isEmpty())
        text[0] = text[0].toLower();
    return text;
}

} // namespace

std::optional<QString> replace(const QString &path, const QByteArray &contents, Folder folder, Access access)
{
    const bool listenerOnly = access == Access::listenerOnly;
    if (folder == Folder::makeWhenMissing) {
        const QString parent = QFileInfo(path).absolutePath();
        if (!(listenerOnly ? PrivateFiles::makeFolder(parent) : QDir().mkpath(parent)))
            return QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "its folder could not be made"));
    }
    QSaveFile file(path);
    // Refused before a byte is written: a read-only disk or folder, a folder
    // of that name; a full disk says so.
    if (!file.open(QIODevice::WriteOnly))
        return file.error() == QFileDevice::ResourceError ? QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "the disk is full"))
                                                           : QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "the folder cannot be written"));
    // The temporary file, before it holds a byte: QSaveFile made it with the
    // old file's mode (0644 from an older version) or the umask's.
    if (listenerOnly)
        PrivateFiles::narrowFile(file);
    if (file.write(contents) != contents.size()) {
        const QString reason = reasonFor(file, true);
        file.cancelWriting();
        return reason;
    }
    if (!file.flush()) {
        const QString reason = reasonFor(file, true);
        file.cancelWriting();
        return reason;
    }
    if (!file.commit())
        return reasonFor(file, false);
    return std::nullopt;
}

void removeLeftovers(const QString &path)
{
    const QFileInfo target(path);
    const QRegularExpression temporary(
        QLatin1Char('^') + QRegularExpression::escape(target.fileName()) + QStringLiteral("\\.[A-Za-z0-9]{6}$"));
    QDir folder = target.absoluteDir();
    const QStringList names = folder.entryList({target.fileName() + QStringLiteral(".??????")}, QDir::Files | QDir::Hidden);
    for (const QString &name : names) {
        if (temporary.match(name).hasMatch())
            folder.remove(name);
    }
}

} // namespace AtomicFile
