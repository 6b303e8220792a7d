#pragma once

#include <QByteArray>
#include <QString>

// The song's title and artist in an Ogg file's own comment header (Vorbis
// comments, as Vorbis and Opus streams carry them), before any audio.
namespace OggTags {

// The stream's header pages (the identification page and the pages of the
// comment and setup headers, as served) with the comment header saying this
// song: TITLE and ARTIST replaced, the vendor and every other comment kept,
// the pages laid out again with their checksums, as many as before so that
// the audio pages after them follow on in sequence. Anything this does not
// read as a Vorbis or Opus header, or cannot lay out in as many pages, comes
// back as it was; so do the headers of a song without a name.
[[nodiscard]] QByteArray withSong(const QByteArray &headerPages, const QString &artist, const QString &title);

// The Ogg page checksum (CRC-32, polynomial 0x04C11DB7, over the page with
// its checksum field zero).
[[nodiscard]] quint32 pageChecksum(QByteArrayView page);

} // namespace OggTags
