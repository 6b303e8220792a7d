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

// Replaces the file at `path` with `contents`. Nothing when it worked;
// otherwise why not, in words for the listener ("the disk is full").
[[nodiscard]] std::optional<QString> replace(
    const QString &path, const QByteArray &contents, Folder folder = Folder::mustExist);

// Removes what a write cut short by a killed process left beside `path`
// (QSaveFile's "<name>.XXXXXX" temporaries). Only safe while no other
// process writes that file, which the single running copy guarantees.
void removeLeftovers(const QString &path);

} // namespace AtomicFile
