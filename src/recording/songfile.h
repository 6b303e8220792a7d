#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>

#include <memory>

// One recorded song on disk. It is created new, never over a file that is
// there (a clash takes the next number: "Song (2).mp3"), written straight
// through without a buffer of its own, so a failed write is known at once,
// and marked " (partial)" in its name when the song was not recorded whole.
// It is written under the marked name and given its whole name only once
// the song ended whole: a recording cut where nothing runs after it (the
// process killed, the power gone) leaves its song marked.
class SongFile
{
public:
    // Creates `base`, the partial mark and the extension in `folder`;
    // `partial` when the song is known not to be whole already (its start
    // was missed). Nothing when no name up to MaxAttempts could be created,
    // with the reason in `error`.
    [[nodiscard]] static std::unique_ptr<SongFile> create(
        const QString &folder, const QString &base, const QString &extension, bool partial, QString *error);

    // Whether all of `bytes` went to disk; size() tells how many did.
    [[nodiscard]] bool write(QByteArrayView bytes);
    // Shortens the file to `size` bytes (after a write that went in part).
    bool cutBack(qint64 size);
    // What was written so far is the file's header (its tag), not audio.
    void headerWritten() { m_headerSize = m_written; }
    // Closes the file; a song recorded whole loses the partial mark (a
    // clash takes the next number), one cut short keeps it. A file that got
    // no audio past its header is no song and is removed.
    void finish(bool partial);

    [[nodiscard]] QString path() const { return m_file.fileName(); }
    [[nodiscard]] QString fileName() const;
    [[nodiscard]] QString errorString() const { return m_file.errorString(); }
    [[nodiscard]] qint64 size() const { return m_written; }
    // Whether its name carries the partial mark: while it is written, and
    // after, when the song was not whole.
    [[nodiscard]] bool isPartial() const { return m_marked; }
    [[nodiscard]] bool hasAudio() const { return m_written > m_headerSize; }
    [[nodiscard]] bool isRemoved() const { return m_removed; }

    static constexpr int MaxAttempts = 999;

private:
    SongFile(QString folder, QString base, QString extension, bool partial);

    QString m_folder;
    QString m_base;
    QString m_extension;
    bool m_partial;
    bool m_marked = true;
    QFile m_file;
    qint64 m_written = 0;
    qint64 m_headerSize = 0;
    bool m_removed = false;
};
