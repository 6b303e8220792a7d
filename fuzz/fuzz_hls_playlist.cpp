// An HLS playlist as the recorder reads it: a master playlist's best
// variant, or a media playlist's segments. No more segments than lines,
// numbered on from the media sequence without a gap (and without the
// arithmetic on the numbers overflowing), each resolved against the
// playlist's address; a media playlist written again from what was read
// reads back the same.
#include "fuzzsupport.h"
#include "recording/hlsreader.h"

#include <QUrl>

namespace {

const QUrl Base(QStringLiteral("https://radio.example/hls/live/index.m3u8"));

// What was read, as a media playlist of absolute addresses.
QByteArray written(const HlsReader::MediaPlaylist &list)
{
    QByteArray out = "#EXTM3U\n#EXT-X-MEDIA-SEQUENCE:" + QByteArray::number(list.firstSequence) + '\n';
    for (const HlsReader::Segment &segment : list.segments)
        out += "#EXTINF:1,\n" + segment.url.toEncoded() + '\n';
    if (list.ended)
        out += "#EXT-X-ENDLIST\n";
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray body = fuzzBytes(data, size);
    if (HlsReader::isHls(body))
        fuzzCheck(body.contains("#EXTM3U") && body.contains("#EXT-X-"), "an HLS playlist says it is one");
    if (HlsReader::bestVariant(body, Base))
        fuzzCheck(body.contains("#EXT-X-STREAM-INF:"), "a variant comes from a master playlist");

    const HlsReader::MediaPlaylist list = HlsReader::parseMedia(body, Base);
    fuzzCheck(list.segments.size() <= body.count('\n') + 1, "no more segments than lines");
    fuzzCheck(list.firstSequence >= 0 && list.firstSequence <= HlsReader::MaxSequence, "the media sequence is bounded");
    fuzzCheck(list.unreadable.isEmpty() || body.contains("#EXT-X-KEY:") || body.contains("#EXT-X-MAP:"),
        "only a key or a map makes segments unreadable");
    bool allValid = true;
    for (qsizetype i = 0; i < list.segments.size(); ++i) {
        const HlsReader::Segment &segment = list.segments[i];
        fuzzCheck(segment.sequence == list.firstSequence + i, "segments are numbered on without a gap");
        // The reader asks for the segment after the last one it has.
        fuzzCheck(segment.sequence < std::numeric_limits<qint64>::max() - 1, "a segment has a next one");
        allValid = allValid && segment.url.isValid() && !segment.url.isRelative();
    }

    // Only addresses that can be written down again are compared: an invalid
    // one is refused by the reader before it is asked for.
    if (allValid && list.unreadable.isEmpty()) {
        const HlsReader::MediaPlaylist again = HlsReader::parseMedia(written(list), Base);
        fuzzCheck(again.firstSequence == list.firstSequence && again.ended == list.ended,
            "the sequence and the end read back the same");
        fuzzCheck(again.segments.size() == list.segments.size(), "every segment reads back");
        for (qsizetype i = 0; i < again.segments.size(); ++i) {
            fuzzCheck(again.segments[i].sequence == list.segments[i].sequence
                    && again.segments[i].url.toEncoded() == list.segments[i].url.toEncoded(),
                "a segment reads back the same");
        }
    }
    return 0;
}
