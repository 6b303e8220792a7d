// The ID3v2 tag an HLS segment of packed audio begins with, measured so
// that the audio after it is recorded alone. The length is none or a whole
// tag's within the bytes; a tag the recorder writes is measured at its own
// length, whatever follows it.
#include "fuzzsupport.h"
#include "recording/id3tag.h"

#include <QList>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    const qsizetype length = Id3Tag::lengthAt(bytes);
    fuzzCheck(length == 0 || (length >= 10 && length <= bytes.size()), "a tag is within the bytes");
    fuzzCheck(length == 0 || bytes.startsWith("ID3"), "a tag starts as one");

    // The first line as the artist, the second as the title, the rest as audio.
    const QList<QByteArray> lines = bytes.split('\n');
    const QString artist = QString::fromUtf8(lines.value(0).left(300));
    const QString title = QString::fromUtf8(lines.value(1).left(300));
    const QByteArray tag = Id3Tag::forSong(artist, title);
    fuzzCheck(tag.isEmpty() == (artist.isEmpty() && title.isEmpty()), "a song with a name has a tag");
    if (!tag.isEmpty())
        fuzzCheck(Id3Tag::lengthAt(tag + bytes) == tag.size(), "a tag written is measured at its length");
    return 0;
}
