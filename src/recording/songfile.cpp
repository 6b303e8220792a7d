#include "songfile.h"

#include "songfilename.h"

#include "core/openfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

SongFile::SongFile(QString folder, QString base, QString extension, bool partial)
    : m_folder(std::move(folder))
    , m_base(std::move(base))
    , m_extension(std::move(extension))
    , m_partial(partial)
{
}

std::unique_ptr<SongFile> SongFile::create(
    const QString &folder, const QString &base, const QString &extension, bool partial, QString *error)
{
    std::unique_ptr<SongFile> song(new SongFile(folder, SongFileName::safe(base), extension, partial));
    const QDir dir(folder);
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        song->m_file.setFileName(dir.filePath(SongFileName::compose(song->m_base, true, attempt, song->m_extension)));
        // NewOnly: created by this open or not at all, even against another
        // writer racing for the same name.
        if (song->m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return song;
        if (!song->m_file.exists()) {
            if (error)
                *error = song->m_file.errorString();
            return nullptr;
        }
    }
    if (error)
        *error = QCoreApplication::translate("SongFile", "Too many files of the same name");
    return nullptr;
}

QString SongFile::fileName() const
{
    return QFileInfo(m_file.fileName()).fileName();
}

bool SongFile::write(QByteArrayView bytes)
{
    if (!m_file.isOpen())
        return false;
    qsizetype done = 0;
    while (done < bytes.size()) {
        const qint64 n = m_file.write(bytes.data() + done, bytes.size() - done);
        // Bytes counted before a failure stay in m_written, so the caller can tell how much of a
        // partly failed write arrived.
        if (n <= 0)
            return false;
        done += n;
        m_written += n;
    }
    return true;
}

bool SongFile::cutBack(qint64 size)
{
    // Only shortens: a size equal to or above m_written returns false and leaves the file alone.
    if (size >= m_written || !m_file.resize(size))
        return false;
    m_written = size;
    return true;
}

void SongFile::finish(bool partial)
{
    if (m_file.isOpen()) {
        // Its folder may have been moved while it was written: the name is
        // finished where the file is now.
        const QString now = OpenFile::currentPath(m_file);
        m_file.close();
        if (!now.isEmpty() && now != m_file.fileName()) {
            m_file.setFileName(now);
            m_folder = QFileInfo(now).path();
        }
    }
    if (!hasAudio()) {
        m_removed = m_file.remove();
        return;
    }
    m_partial = m_partial || partial;
    if (m_partial || !m_marked)
        return;
    // Renaming never replaces a file there (Qt's rename refuses to); a clash
    // takes the next number. A rename the folder refuses leaves the song
    // marked, which is only too cautious.
    const QDir dir(m_folder);
    for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
        const QString target = dir.filePath(SongFileName::compose(m_base, false, attempt, m_extension));
        if (QFileInfo::exists(target))
            continue;
        if (m_file.rename(target)) {
            m_marked = false;
            return;
        }
        if (!QFileInfo::exists(target))
            return; // the folder will not have it; the file stays under its name
    }
}
