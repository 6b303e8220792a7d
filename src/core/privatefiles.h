#pragma once

#include <QString>

class QFileDevice;

// What the app keeps of the listener's own (the preferences, the stations of
// their own with the passwords in their addresses, the song history, the
// pictures it cached) is theirs alone, whatever the umask: folders 0700,
// files 0600. A folder or file an older version left more open is narrowed
// at the next save. Recordings and exported playlists are not kept this way:
// they are the listener's documents, in a folder they chose, and follow
// their umask.
//
// Each system's own file: on Linux the modes are set; on Windows the
// per-user folders are the user's alone already and nothing is changed.
namespace PrivateFiles {

// Makes `path`, with any folder missing above it, for the listener alone,
// and narrows `path` itself when it was there already. False when it is not
// a folder afterwards.
[[nodiscard]] bool makeFolder(const QString &path);

// Narrows the folders below `path`: those a library laid out in a folder of
// ours (the disk cache's).
void narrowFoldersBelow(const QString &path);

// Narrows a file being written to the listener alone, through its open
// handle: a file written under another name and renamed into place (a
// QSaveFile) is never seen more open under its own name.
void narrowFile(QFileDevice &file);

} // namespace PrivateFiles
