#pragma once

#include <QString>

class QFileDevice;

// Where an open file is now. Linux lets a folder be moved or renamed while
// a file in it is open (the listener tidying their music while a song is
// recorded), and the file goes with it; Windows does not let that folder go.
// Each system's own file.
namespace OpenFile {

// The file's path now; empty when it is not known or the file is gone.
[[nodiscard]] QString currentPath(const QFileDevice &file);

} // namespace OpenFile
