#include "id3tag.h"

#include <QtEndian>

namespace {

QByteArray textFrame(const char *id, const QString &text)
{
    if (text.isEmpty())
        return {};
    QByteArray body;
    body.append('\x01'); // UTF-16 with a byte order mark
    body.append("\xFF\xFE", 2);
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        body.append(char(unit & 0xFF));
        body.append(char(unit >> 8));
    }
    QByteArray frame(id, 4);
    char size[4];
    qToBigEndian<quint32>(quint32(body.size()), size);
    frame.append(size, 4);
    frame.append("\0\0", 2); // no flags
    return frame + body;
}

} // namespace

namespace Id3Tag {

QByteArray forSong(const QString &artist, const QString &title)
{
    const QByteArray frames = textFrame("TIT2", title) + textFrame("TPE1", artist);
    if (frames.isEmpty())
        return {};
    QByteArray tag("ID3\x03\x00\x00", 6);
    // The tag's size, seven bits a byte (the "synchsafe" integer).
    const quint32 size = quint32(frames.size());
    for (int shift = 21; shift >= 0; shift -= 7)
        tag.append(char((size >> shift) & 0x7F));
    return tag + frames;
}

qsizetype lengthAt(QByteArrayView bytes)
{
    if (bytes.size() < 10 || !bytes.startsWith("ID3"))
        return 0;
    qsizetype size = 0;
    for (int i = 6; i < 10; ++i) {
        const auto b = quint8(bytes[i]);
        if (b & 0x80)
            return 0;
        size = (size << 7) | b;
    }
    const bool footer = quint8(bytes[5]) & 0x10;
    return qMin<qsizetype>(10 + size + (footer ? 10 : 0), bytes.size());
}

} // namespace Id3Tag
