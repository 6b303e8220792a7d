// A stream with ICY metadata as the recorder's connection reads it, in
// pieces of whatever size the network hands over. The first two bytes are
// the interval (0: no metadata), the third chooses where the pieces are
// cut, the rest is the stream. Whatever the cuts, the audio that comes out
// is the stream without its metadata blocks, byte for byte, and each block
// comes out once, at its place between the audio bytes, its title one line
// of bounded plain text.
#include "fuzzsupport.h"
#include "recording/icydemuxer.h"

#include <QList>

#include <optional>
#include <random>

namespace {

struct Heard
{
    QByteArray audio;
    // Each block's title, and how much audio had come before it.
    QList<std::pair<qint64, std::optional<QString>>> blocks;
};

// Fed whole, or in pieces cut where `cuts` says.
Heard demuxed(qint64 interval, QByteArrayView stream, std::optional<unsigned> cuts)
{
    Heard heard;
    IcyDemuxer demuxer(interval,
        {.audio =
                [&](QByteArrayView audio) {
                    fuzzCheck(!audio.isEmpty(), "no empty audio is handed over");
                    heard.audio += audio;
                },
            .metadata =
                [&](std::optional<QString> title) {
                    heard.blocks.append({heard.audio.size(), std::move(title)});
                }});
    if (!cuts) {
        demuxer.feed(stream);
        return heard;
    }
    std::minstd_rand random(*cuts + 1);
    while (!stream.isEmpty()) {
        // Mostly a few bytes, now and then a few thousand.
        const qsizetype piece = random() % 4 == 0 ? qsizetype(random() % 8192) + 1 : qsizetype(random() % 64) + 1;
        const qsizetype n = qMin(piece, stream.size());
        demuxer.feed(stream.first(n));
        stream = stream.sliced(n);
    }
    return heard;
}

// The same stream walked here plainly: every `interval` audio bytes a
// length byte, then that many times 16 bytes of metadata.
Heard expected(qint64 interval, QByteArrayView stream)
{
    Heard heard;
    if (interval <= 0) {
        heard.audio = stream.toByteArray();
        return heard;
    }
    qsizetype at = 0;
    while (at < stream.size()) {
        const qsizetype audio = qMin<qsizetype>(interval, stream.size() - at);
        heard.audio += stream.sliced(at, audio);
        at += audio;
        if (at >= stream.size())
            break;
        const qsizetype length = qsizetype(quint8(stream[at])) * 16;
        ++at;
        if (at + length > stream.size())
            break; // cut short: no block yet
        const QByteArrayView block = stream.sliced(at, length);
        at += length;
        heard.blocks.append({heard.audio.size(), block.isEmpty() ? std::nullopt : IcyDemuxer::streamTitle(block)});
    }
    return heard;
}

void checkTitle(const std::optional<QString> &title)
{
    if (!title)
        return;
    fuzzCheck(title->size() <= IcyDemuxer::TitleLimit, "a title is bounded");
    for (const QChar c : *title) {
        const QChar::Category category = c.category();
        fuzzCheck(category != QChar::Other_Control && category != QChar::Separator_Line
                && category != QChar::Separator_Paragraph,
            "a title is one line of plain text");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    if (bytes.size() < 3)
        return 0;
    // Small intervals, so that blocks come often; 0 now and then.
    const qint64 interval = (quint8(bytes[0]) | (quint8(bytes[1]) << 8)) % 2048;
    const unsigned cuts = quint8(bytes[2]);
    const QByteArrayView stream = QByteArrayView(bytes).sliced(3);

    const Heard want = expected(interval, stream);
    const Heard whole = demuxed(interval, stream, std::nullopt);
    const Heard pieces = demuxed(interval, stream, cuts);
    fuzzCheck(whole.audio == want.audio, "the audio is the stream without its metadata");
    fuzzCheck(whole.blocks == want.blocks, "each block comes out once, at its place");
    fuzzCheck(pieces.audio == whole.audio && pieces.blocks == whole.blocks, "where the pieces are cut changes nothing");
    for (const auto &block : whole.blocks)
        checkTitle(block.second);
    fuzzCheck(whole.audio.size() + qsizetype(whole.blocks.size()) <= stream.size(), "nothing is made up");

    // The block on its own, as the title reader sees one, and the header.
    checkTitle(IcyDemuxer::streamTitle(stream));
    const qint64 named = IcyDemuxer::intervalFrom(stream.first(qMin<qsizetype>(stream.size(), 24)).toByteArray());
    fuzzCheck(named >= 0 && named <= IcyDemuxer::MaxInterval, "an interval is bounded");
    return 0;
}
