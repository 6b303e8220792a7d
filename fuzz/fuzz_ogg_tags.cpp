// An Ogg stream's header pages as the server sent them, given the song's
// name by rewriting their comment header. The first two bytes are the
// lengths of the artist and the title, which follow, then the pages.
//
// Read here on their own terms (pages, packets, Vorbis comments, strictly),
// the pages that come back are the pages given, or: as many valid pages,
// each with its right checksum, of the same stream and numbered from 0, whose
// packets are the ones given but for the comment header, which holds the
// vendor, the other comments and what follows them as they were, then the
// song's ARTIST and TITLE, bounded. Given the same song again they stay as
// they are. Pages this reading does not take whole come back untouched.
#include "fuzzsupport.h"
#include "recording/audioframes.h"
#include "recording/oggtags.h"

#include <QList>
#include <QtEndian>

#include <optional>

namespace {

constexpr qsizetype MaxCommentText = 1024;

struct Pages
{
    QList<QByteArray> packets;
    int count = 0;
    quint32 serial = 0;
};

// Whole pages of one stream ending on a packet's end, their packets.
std::optional<Pages> pagesOf(QByteArrayView bytes, bool checkLayout)
{
    Pages pages;
    QByteArray packet;
    bool open = false;
    while (!bytes.isEmpty()) {
        const qsizetype length = AudioFrames::oggPageLength(bytes);
        if (length == 0 || length > bytes.size())
            return std::nullopt;
        const QByteArrayView page = bytes.first(length);
        bytes = bytes.sliced(length);
        const quint32 serial = qFromLittleEndian<quint32>(page.data() + 14);
        if (pages.count == 0)
            pages.serial = serial;
        if (checkLayout) {
            fuzzCheck(serial == pages.serial, "one stream's pages");
            fuzzCheck(qFromLittleEndian<quint32>(page.data() + 18) == quint32(pages.count), "pages numbered from 0");
            fuzzCheck(OggTags::pageChecksum(page) == qFromLittleEndian<quint32>(page.data() + 22), "a page's checksum");
            const quint8 flags = quint8(page[5]);
            fuzzCheck(bool(flags & 0x02) == (pages.count == 0), "the first page, alone, opens the stream");
            fuzzCheck(bool(flags & 0x01) == open, "a page says whether it goes on with a packet");
            fuzzCheck(page.sliced(6, 8) == QByteArrayView("\0\0\0\0\0\0\0\0", 8), "header pages have no granule");
        }
        const int segments = quint8(page[26]);
        qsizetype at = 27 + segments;
        for (int i = 0; i < segments; ++i) {
            const int lace = quint8(page[27 + i]);
            packet += page.sliced(at, lace);
            at += lace;
            open = lace == 255;
            if (!open)
                pages.packets.append(std::exchange(packet, {}));
        }
        ++pages.count;
    }
    if (open)
        return std::nullopt;
    return pages;
}

struct Comments
{
    QByteArray vendor;
    QList<QByteArray> comments;
    QByteArray rest;
};

std::optional<Comments> commentsOf(QByteArrayView packet, QByteArrayView magic)
{
    if (!packet.startsWith(magic))
        return std::nullopt;
    packet = packet.sliced(magic.size());
    auto length = [&]() -> std::optional<qsizetype> {
        if (packet.size() < 4)
            return std::nullopt;
        const quint32 value = qFromLittleEndian<quint32>(packet.data());
        packet = packet.sliced(4);
        return qsizetype(value);
    };
    Comments read;
    const std::optional<qsizetype> vendor = length();
    if (!vendor || *vendor > packet.size())
        return std::nullopt;
    read.vendor = packet.first(*vendor).toByteArray();
    packet = packet.sliced(*vendor);
    const std::optional<qsizetype> count = length();
    if (!count)
        return std::nullopt;
    for (qsizetype i = 0; i < *count; ++i) {
        const std::optional<qsizetype> size = length();
        if (!size || *size > packet.size())
            return std::nullopt;
        read.comments.append(packet.first(*size).toByteArray());
        packet = packet.sliced(*size);
    }
    read.rest = packet.toByteArray();
    return read;
}

bool isSongKey(const QByteArray &comment)
{
    const QByteArray key = comment.left(comment.indexOf('=')).toUpper();
    return key == "TITLE" || key == "ARTIST";
}

// What the song's text becomes in its comment: at most MaxCommentText
// characters, never half of a character.
void checkText(const QByteArray &written, const QString &given)
{
    const QString text = QString::fromUtf8(written);
    fuzzCheck(text.toUtf8() == written, "a comment is valid UTF-8");
    fuzzCheck(given.startsWith(text), "a comment holds the song's own text");
    fuzzCheck(text.size() == given.size() || text.size() >= MaxCommentText - 1, "a comment is cut only when long");
    fuzzCheck(text.size() <= MaxCommentText, "a comment is bounded");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray bytes = fuzzBytes(data, size);
    if (bytes.size() < 2)
        return 0;
    // Up to 249 bytes as they are, or a long text of 400 to 2400.
    auto lengthFrom = [](quint8 b) { return b < 250 ? qsizetype(b) : qsizetype(b - 249) * 400; };
    QByteArrayView rest = QByteArrayView(bytes).sliced(2);
    const qsizetype artistLength = qMin(lengthFrom(quint8(bytes[0])), rest.size());
    const QString artist = QString::fromUtf8(rest.first(artistLength));
    rest = rest.sliced(artistLength);
    const qsizetype titleLength = qMin(lengthFrom(quint8(bytes[1])), rest.size());
    const QString title = QString::fromUtf8(rest.first(titleLength));
    const QByteArray headers = rest.sliced(titleLength).toByteArray();

    const QByteArray tagged = OggTags::withSong(headers, artist, title);
    const std::optional<Pages> before = pagesOf(headers, false);
    std::optional<Comments> comments;
    QByteArray magic;
    if (before && before->packets.size() >= 2) {
        if (before->packets[0].startsWith("OpusHead"))
            magic = "OpusTags";
        else if (before->packets[0].startsWith("\x01vorbis"))
            magic = "\x03vorbis";
        if (!magic.isEmpty())
            comments = commentsOf(before->packets[1], magic);
        // Vorbis ends its comment header with a framing bit.
        if (comments && magic.startsWith('\x03') && (comments->rest.isEmpty() || !(comments->rest[0] & 1)))
            comments.reset();
    }
    if (!comments || (artist.isEmpty() && title.isEmpty())) {
        fuzzCheck(tagged == headers, "what is not read whole comes back untouched");
        return 0;
    }
    if (tagged == headers)
        return 0; // the song's comment does not fit in as many pages
    const std::optional<Pages> after = pagesOf(tagged, true);
    fuzzCheck(after.has_value(), "the pages are whole pages");
    fuzzCheck(after->count == before->count && after->serial == before->serial, "as many pages, of the same stream");
    fuzzCheck(after->packets.size() == before->packets.size(), "as many packets");
    for (qsizetype i = 0; i < after->packets.size(); ++i) {
        if (i != 1)
            fuzzCheck(after->packets[i] == before->packets[i], "the other packets are as they were");
    }
    const std::optional<Comments> song = commentsOf(after->packets[1], magic);
    fuzzCheck(song.has_value(), "the comment header reads");
    fuzzCheck(song->vendor == comments->vendor && song->rest == comments->rest, "the vendor and the rest are kept");
    QList<QByteArray> kept;
    for (const QByteArray &comment : std::as_const(comments->comments)) {
        if (!isSongKey(comment))
            kept.append(comment);
    }
    const qsizetype named = (artist.isEmpty() ? 0 : 1) + (title.isEmpty() ? 0 : 1);
    fuzzCheck(song->comments.size() == kept.size() + named, "the other comments and the song's");
    fuzzCheck(song->comments.first(kept.size()) == kept, "the other comments are kept in order");
    qsizetype at = kept.size();
    if (!artist.isEmpty()) {
        const QByteArray &comment = song->comments[at++];
        fuzzCheck(comment.startsWith("ARTIST="), "the artist is named");
        checkText(comment.sliced(7), artist);
    }
    if (!title.isEmpty()) {
        const QByteArray &comment = song->comments[at++];
        fuzzCheck(comment.startsWith("TITLE="), "the title is named");
        checkText(comment.sliced(6), title);
    }
    fuzzCheck(OggTags::withSong(tagged, artist, title) == tagged, "the same song again changes nothing");
    return 0;
}
