#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// Files the app replaces whole: the new contents land completely, or the old
// file stays exactly as it was. Qt 6.4's QSaveFile alone is not enough for
// that: it renames a short temporary file over the real one when the disk
// filled during the write, so every write and the flush are checked first.
namespace AtomicFile {

enum class Folder { mustExist, makeWhenMissing };
// Who may read the file: the app's own kept files are the listener's alone
// (PrivateFiles: 0600, and a folder made for them 0700, an older file or
// folder narrowed); a document the listener saves where they chose (an
// exported playlist) follows their umask, or the mode the old file had.
enum class Access { listenerOnly, asUmask };

// Replaces the file at `path` with `contents`. Nothing when it worked;
// otherwise why not, in words for the listener ("the disk is full").
[[nodiscard]] std::optional<QString> replace(const QString &path, const QByteArray &contents,
    Folder folder = Folder::mustExist, Access access = Access::listenerOnly);

// Removes what a write cut short by a killed process left beside `path`
// (QSaveFile's "<name>.XXXXXX" temporaries). Only safe while no other
// process writes that file, which the single running copy guarantees.
void removeLeftovers(const QString &path);

} // namespace AtomicFile
