#pragma once

#include <QByteArray>
#include <QString>

// An ID3v2.3 tag naming the song (TIT2) and its artist (TPE1), written at the
// head of an MP3 file before its first frame. Version 2.3 with UTF-16 text is
// the one every player and the Windows file manager read.
namespace Id3Tag {

// The tag, or nothing (an empty array) when both texts are empty.
[[nodiscard]] QByteArray forSong(const QString &artist, const QString &title);

} // namespace Id3Tag
