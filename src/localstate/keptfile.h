#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QString>

#include <optional>

class SaveProblems;

// A small JSON file of the app's own beside the preferences, read whole and
// replaced whole and atomically: a write that cannot complete (a full disk, a
// read-only folder) leaves the old file as it was and is reported. A file
// that cannot be read is never overwritten: it is renamed to
// "<name>.unreadable-<date>-<time>" before the first write.
class KeptFile
{
public:
    // `logPrefix` opens each log line ("[History] "); `emptyState` says what
    // the app starts with when the file cannot be read; a failed write is
    // told to `problems` (when given) as a failure to save `what` ("the
    // song history").
    KeptFile(QString filePath, QString logPrefix, QString emptyState, QString what = {},
        SaveProblems *problems = nullptr);

    // The file's bytes; nothing when it is missing, larger than `maxBytes`
    // or cannot be opened (the last two mark it unreadable).
    [[nodiscard]] std::optional<QByteArray> read(qint64 maxBytes);
    // For contents that are not what they should be.
    void markUnreadable(const QString &reason);
    // Keeps an unreadable file aside first; false when it could not be saved
    // (the old file then stays whole).
    bool write(const QByteArray &contents);

    // The list under `key` of a file `{"<key>": [...]}`; nothing when the
    // file is missing or unreadable (`shape` names what it should have been).
    [[nodiscard]] std::optional<QJsonArray> readList(const QString &key, qint64 maxBytes, const QString &shape);
    bool writeList(const QString &key, const QJsonArray &list);

    [[nodiscard]] const QString &filePath() const { return m_filePath; }
    [[nodiscard]] bool unreadablePresent() const { return m_unreadable; }
    // Why the last write failed, in words for the listener; empty after a
    // write that worked.
    [[nodiscard]] const QString &lastFailure() const { return m_lastFailure; }

private:
    void log(const QString &text) const;

    QString m_filePath;
    QString m_logPrefix;
    QString m_emptyState;
    QString m_what;
    SaveProblems *m_problems;
    bool m_unreadable = false;
    QString m_lastFailure;
};
