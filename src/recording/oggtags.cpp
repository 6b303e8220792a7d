#include "oggtags.h"

#include <QList>
#include <QtEndian>

#include <array>
#include <optional>

namespace {

constexpr int HeaderSize = 27;
constexpr int MaxSegments = 255;
// A comment longer than this is cut: a tag names a song, no more.
constexpr qsizetype MaxCommentText = 1024;

struct Page
{
    quint8 flags = 0;
    quint32 serial = 0;
    QList<QByteArray> pieces; // the packet pieces it holds, in order
    QList<bool> ends; // whether each piece ends its packet
};

std::array<quint32, 256> crcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 i = 0; i < 256; ++i) {
        quint32 r = i << 24;
        for (int bit = 0; bit < 8; ++bit)
            r = (r & 0x80000000u) ? (r << 1) ^ 0x04C11DB7u : r << 1;
        table[i] = r;
    }
    return table;
}

// The packets of pages that end on a packet's end; nothing when they do not.
std::optional<QList<QByteArray>> packetsOf(const QByteArray &pages, quint32 *serial, int *pageCount)
{
    QList<QByteArray> packets;
    QByteArray packet;
    qsizetype at = 0;
    int count = 0;
    bool open = false;
    while (at < pages.size()) {
        // Version 0 is the only Ogg there is: a page of another is none.
        if (pages.size() - at < HeaderSize || !QByteArrayView(pages).sliced(at).startsWith("OggS")
            || pages[at + 4] != 0)
            return std::nullopt;
        const int segments = quint8(pages[at + 26]);
        if (pages.size() - at < HeaderSize + segments)
            return std::nullopt;
        if (count == 0)
            *serial = qFromLittleEndian<quint32>(pages.constData() + at + 14);
        qsizetype data = at + HeaderSize + segments;
        for (int i = 0; i < segments; ++i) {
            const int lace = quint8(pages[at + HeaderSize + i]);
            if (data + lace > pages.size())
                return std::nullopt;
            packet += pages.mid(data, lace);
            data += lace;
            open = lace == MaxSegments;
            if (!open) {
                packets.append(packet);
                packet.clear();
            }
        }
        at = data;
        ++count;
    }
    if (open)
        return std::nullopt;
    *pageCount = count;
    return packets;
}

quint32 readLength(const QByteArray &bytes, qsizetype at)
{
    return at + 4 <= bytes.size() ? qFromLittleEndian<quint32>(bytes.constData() + at) : 0xFFFFFFFFu;
}

void appendLength(QByteArray &bytes, quint32 value)
{
    char raw[4];
    qToLittleEndian(value, raw);
    bytes.append(raw, 4);
}

// The comment packet with this song's TITLE and ARTIST; nothing when it
// does not read as one.
std::optional<QByteArray> retagged(
    const QByteArray &packet, const QByteArray &magic, bool framingBit, const QString &artist, const QString &title)
{
    if (!packet.startsWith(magic))
        return std::nullopt;
    qsizetype at = magic.size();
    // Each length within what is left after it; counted in qsizetype, as
    // what is left may be less than the four bytes of a length.
    const quint32 vendorLength = readLength(packet, at);
    if (qsizetype(vendorLength) > packet.size() - at - 4)
        return std::nullopt;
    at += 4;
    const QByteArray vendor = packet.mid(at, vendorLength);
    at += vendorLength;
    const quint32 count = readLength(packet, at);
    if (count > quint32(packet.size()))
        return std::nullopt;
    at += 4;
    QList<QByteArray> kept;
    for (quint32 i = 0; i < count; ++i) {
        const quint32 length = readLength(packet, at);
        if (qsizetype(length) > packet.size() - at - 4)
            return std::nullopt;
        const QByteArray comment = packet.mid(at + 4, length);
        at += 4 + length;
        const QByteArray key = comment.left(comment.indexOf('=')).toUpper();
        if (key != "TITLE" && key != "ARTIST")
            kept.append(comment);
    }
    // Vorbis ends its header with a framing bit; Opus may carry binary data
    // after the comments, which stays.
    const QByteArray rest = packet.mid(at);
    if (framingBit && (rest.isEmpty() || !(rest[0] & 1)))
        return std::nullopt;
    for (const auto &[key, value] : {std::pair{"ARTIST", artist}, std::pair{"TITLE", title}}) {
        if (value.isEmpty())
            continue;
        QString text = value.left(MaxCommentText);
        // Never half of a character: a lone half would be written as "?".
        if (text.size() < value.size() && text.back().isHighSurrogate())
            text.chop(1);
        kept.append(QByteArray(key) + '=' + text.toUtf8());
    }
    QByteArray out = magic;
    appendLength(out, quint32(vendor.size()));
    out += vendor;
    appendLength(out, quint32(kept.size()));
    for (const QByteArray &comment : std::as_const(kept)) {
        appendLength(out, quint32(comment.size()));
        out += comment;
    }
    return out + rest;
}

// The packets laid out in pages: the first alone (it opens the stream), the
// rest after it, each starting a page when `eachOnItsOwn`, else as many as
// fit on one.
QList<Page> laidOut(const QList<QByteArray> &packets, quint32 serial, bool eachOnItsOwn)
{
    QList<Page> pages;
    int segments = MaxSegments; // full: the first packet starts a page
    bool continued = false;
    for (qsizetype p = 0; p < packets.size(); ++p) {
        const QByteArray &packet = packets[p];
        if (p <= 1 || eachOnItsOwn)
            segments = MaxSegments;
        qsizetype at = 0;
        bool done = false;
        while (!done) {
            if (segments == MaxSegments) {
                pages.append(Page{quint8((p == 0 ? 0x02 : 0) | (continued ? 0x01 : 0)), serial, {}, {}});
                segments = 0;
            }
            const qsizetype room = qsizetype(MaxSegments - segments) * MaxSegments;
            const qsizetype left = packet.size() - at;
            if (left < room) {
                // The packet ends here: its last lace is below 255.
                pages.last().pieces.append(packet.mid(at));
                pages.last().ends.append(true);
                segments += int(left / MaxSegments) + 1;
                continued = false;
                done = true;
            } else {
                pages.last().pieces.append(packet.mid(at, room));
                pages.last().ends.append(false);
                at += room;
                segments = MaxSegments;
                continued = true;
            }
        }
    }
    return pages;
}

QByteArray written(const QList<Page> &pages)
{
    QByteArray out;
    for (qsizetype n = 0; n < pages.size(); ++n) {
        const Page &page = pages[n];
        QByteArray lacing;
        QByteArray data;
        for (qsizetype i = 0; i < page.pieces.size(); ++i) {
            const QByteArray &piece = page.pieces[i];
            lacing += QByteArray(piece.size() / MaxSegments, char(MaxSegments));
            if (page.ends[i])
                lacing += char(piece.size() % MaxSegments);
            data += piece;
        }
        QByteArray head(HeaderSize, '\0');
        head.replace(0, 4, "OggS");
        head[5] = char(page.flags);
        // Header pages carry no granule position: it stays zero.
        qToLittleEndian(page.serial, head.data() + 14);
        qToLittleEndian(quint32(n), head.data() + 18);
        head[26] = char(lacing.size());
        QByteArray whole = head + lacing + data;
        qToLittleEndian(OggTags::pageChecksum(whole), whole.data() + 22);
        out += whole;
    }
    return out;
}

} // namespace

namespace OggTags {

quint32 pageChecksum(QByteArrayView page)
{
    static const std::array<quint32, 256> table = crcTable();
    quint32 crc = 0;
    for (qsizetype i = 0; i < page.size(); ++i) {
        const quint8 byte = (i >= 22 && i < 26) ? 0 : quint8(page[i]);
        crc = (crc << 8) ^ table[((crc >> 24) ^ byte) & 0xFF];
    }
    return crc;
}

QByteArray withSong(const QByteArray &headerPages, const QString &artist, const QString &title)
{
    // A song without a name leaves the stream's own comments as they were.
    if (artist.isEmpty() && title.isEmpty())
        return headerPages;
    quint32 serial = 0;
    int pageCount = 0;
    const std::optional<QList<QByteArray>> packets = packetsOf(headerPages, &serial, &pageCount);
    if (!packets || packets->size() < 2)
        return headerPages;
    std::optional<QByteArray> comment;
    if (packets->first().startsWith("OpusHead"))
        comment = retagged(packets->at(1), QByteArrayLiteral("OpusTags"), false, artist, title);
    else if (packets->first().startsWith("\x01vorbis"))
        comment = retagged(packets->at(1), QByteArrayLiteral("\x03vorbis"), true, artist, title);
    if (!comment)
        return headerPages;
    QList<QByteArray> tagged = *packets;
    tagged[1] = *comment;
    // As many pages as the stream had, so that its audio pages' numbers
    // follow on: packed as an encoder packs them, or each on its own.
    for (const bool eachOnItsOwn : {false, true}) {
        const QList<Page> pages = laidOut(tagged, serial, eachOnItsOwn);
        if (pages.size() == pageCount)
            return written(pages);
    }
    return headerPages;
}

} // namespace OggTags
