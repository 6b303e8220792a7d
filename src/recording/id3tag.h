#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// An ID3v2.3 tag naming the song (TIT2) and its artist (TPE1), written at the
// head of an MP3 file before its first frame. Version 2.3 with UTF-16 text is
// the one every player and the Windows file manager read.
namespace Id3Tag {

// The tag, or nothing (an empty array) when both texts are empty.
[[nodiscard]] QByteArray forSong(const QString &artist, const QString &title);

// The length of the ID3v2 tag that starts `bytes` (any version, its footer
// included), as far as `bytes` hold it; 0 when none starts them. Packed
// audio in HLS begins each segment with one, holding its timestamp.
[[nodiscard]] qsizetype lengthAt(QByteArrayView bytes);

} // namespace Id3Tag
