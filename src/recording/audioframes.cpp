/*
 * Splits a byte stream into whole audio frames by reading the length from each frame's header.
 * append() adds bytes at the back of one buffer, nextUnit() measures the unit at an offset without
 * removing it, and consume() moves the front past what the caller has dealt with. The length
 * functions for the formats share one answer: a positive length, 0 for no header, or NeedMore when
 * the bytes end too early to tell. The static functions use the same parsers to recognise a format
 * or measure a single frame.
 */
#include "audioframes.h"

#include <array>

namespace {

// A header's length once enough bytes are there: the length, 0 for no
// header, NeedMore while it is cut short.
constexpr qsizetype NeedMore = -1;

// char may be signed, so an uncast 0xFF could read as -1 and match no sync byte.
quint8 at(QByteArrayView bytes, qsizetype i)
{
    return static_cast<quint8>(bytes[i]);
}

// Kilobits per second by version row and layer, index 1-14.
constexpr std::array<std::array<int, 15>, 5> Bitrates{{
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448}, // MPEG-1 layer I
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384}, // MPEG-1 layer II
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320}, // MPEG-1 layer III
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256}, // MPEG-2/2.5 layer I
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160}, // MPEG-2/2.5 layers II, III
}};

// Checks each field as soon as its byte is there, so that a wrong start is refused early and
// NeedMore is left for bytes that may still become a header. nextUnit() waits on the one and skips
// past the other.
qsizetype mpegLength(QByteArrayView bytes)
{
    if (bytes.isEmpty() || at(bytes, 0) != 0xFF)
        return 0;
    if (bytes.size() < 2)
        return NeedMore;
    const quint8 b1 = at(bytes, 1);
    if ((b1 & 0xE0) != 0xE0)
        return 0;
    const int version = (b1 >> 3) & 3; // 0: 2.5, 1: reserved, 2: 2, 3: 1
    const int layer = (b1 >> 1) & 3; // 0: reserved, 1: III, 2: II, 3: I
    if (version == 1 || layer == 0)
        return 0;
    if (bytes.size() < 4)
        return NeedMore;
    const quint8 b2 = at(bytes, 2);
    const int bitrateIndex = b2 >> 4;
    const int rateIndex = (b2 >> 2) & 3;
    const int padding = (b2 >> 1) & 1;
    if (bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3)
        return 0; // free format has no length to walk by
    constexpr std::array<int, 3> Rates{44100, 48000, 32000};
    // The table holds the MPEG-1 rates; MPEG-2 halves them and MPEG-2.5 quarters them, so 44100
    // becomes 22050 or 11025.
    const int rate = Rates[rateIndex] >> (version == 3 ? 0 : version == 2 ? 1 : 2);
    const bool mpeg1 = version == 3;
    // The layer code runs backwards, 3 being layer I. In MPEG-1, code 1 (layer III) gives row 2;
    // in the lower versions layers II and III share row 4.
    const int row = mpeg1 ? 3 - layer : (layer == 3 ? 3 : 4);
    const qint64 bitrate = qint64(Bitrates[row][bitrateIndex]) * 1000;
    if (layer == 3)
        return (12 * bitrate / rate + padding) * 4;
    if (layer == 1 && !mpeg1)
        return 72 * bitrate / rate + padding;
    return 144 * bitrate / rate + padding;
}

qsizetype adtsLength(QByteArrayView bytes)
{
    if (bytes.isEmpty() || at(bytes, 0) != 0xFF)
        return 0;
    if (bytes.size() < 2)
        return NeedMore;
    // The mask passes over the version and CRC bits but wants both layer bits 0. mpegLength()
    // refuses that layer, so no header can pass as both formats.
    if ((at(bytes, 1) & 0xF6) != 0xF0)
        return 0;
    if (bytes.size() < 7)
        return NeedMore;
    if (((at(bytes, 2) >> 2) & 0xF) > 12)
        return 0;
    // 13 bits spread over three bytes, counting the header too: 0 in the low bits of byte 3, 46 in
    // byte 4 and 3 in the top bits of byte 5 give 46 * 8 + 3 = 371.
    const qsizetype length = ((at(bytes, 3) & 0x03) << 11) | (at(bytes, 4) << 3) | (at(bytes, 5) >> 5);
    // A cleared low bit means that a 2-byte CRC follows the 7 header bytes. A length below the
    // header's own is refused.
    const qsizetype header = (at(bytes, 1) & 1) ? 7 : 9;
    return length >= header ? length : 0;
}

qsizetype oggLength(QByteArrayView bytes)
{
    static constexpr char Capture[] = "OggS";
    // Compares as far as the bytes go: a lone 'O' at the end is NeedMore, so a page split between
    // two appends is still found.
    for (qsizetype i = 0; i < 4; ++i) {
        if (i >= bytes.size())
            return NeedMore;
        if (bytes[i] != Capture[i])
            return 0;
    }
    if (bytes.size() < 27)
        return NeedMore;
    if (at(bytes, 4) != 0)
        return 0; // the only version there is
    const int segments = at(bytes, 26);
    if (bytes.size() < 27 + segments)
        return NeedMore;
    // The table's entries add up to the body: 255 and 10 give 27 + 2 + 265 = 294. The most, 255
    // entries of 255, gives 65307, which is just MaxFrame.
    qsizetype length = 27 + segments;
    for (int i = 0; i < segments; ++i)
        length += at(bytes, 27 + i);
    return length;
}

} // namespace

AudioFrames::Format AudioFrames::formatFor(const QString &contentType)
{
    // Parameters and case do not count: "Audio/MPEG; charset=utf-8" becomes "audio/mpeg".
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    if (type == QLatin1String("audio/mpeg") || type == QLatin1String("audio/mp3")
        || type == QLatin1String("audio/mpeg3"))
        return Format::Mp3;
    if (type == QLatin1String("audio/aac") || type == QLatin1String("audio/aacp")
        || type == QLatin1String("audio/x-aac"))
        return Format::Adts;
    if (type == QLatin1String("application/ogg") || type == QLatin1String("audio/ogg")
        || type == QLatin1String("audio/opus") || type == QLatin1String("audio/x-ogg"))
        return Format::Ogg;
    return Format::Other;
}

QString AudioFrames::extensionFor(const QString &contentType)
{
    const QString type = contentType.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // Opus and FLAC are told apart first, as formatFor() would lead them to ".ogg" and ".audio".
    if (type == QLatin1String("audio/opus"))
        return QStringLiteral(".opus");
    if (type == QLatin1String("audio/flac") || type == QLatin1String("audio/x-flac"))
        return QStringLiteral(".flac");
    return extensionFor(formatFor(contentType));
}

QString AudioFrames::extensionFor(Format format)
{
    switch (format) {
    case Format::Mp3:
        return QStringLiteral(".mp3");
    case Format::Adts:
        return QStringLiteral(".aac");
    case Format::Ogg:
        return QStringLiteral(".ogg");
    case Format::Ts:
        return QStringLiteral(".ts");
    case Format::Other:
        break;
    }
    return QStringLiteral(".audio");
}

AudioFrames::Format AudioFrames::formatOf(QByteArrayView bytes)
{
    // A transport stream is told by its sync byte at every packet, not one.
    if (bytes.size() >= 2 * TsPacket && at(bytes, 0) == 0x47 && at(bytes, TsPacket) == 0x47)
        return Format::Ts;
    // NeedMore is negative, so a header cut short counts as no match in these tests.
    if (adtsLength(bytes) > 0)
        return Format::Adts;
    if (mpegLength(bytes) > 0)
        return Format::Mp3;
    if (oggLength(bytes) > 0)
        return Format::Ogg;
    return Format::Other;
}

qsizetype AudioFrames::mp3FrameLength(QByteArrayView bytes)
{
    return qMax<qsizetype>(mpegLength(bytes), 0);
}

qsizetype AudioFrames::adtsFrameLength(QByteArrayView bytes)
{
    return qMax<qsizetype>(adtsLength(bytes), 0);
}

qsizetype AudioFrames::oggPageLength(QByteArrayView bytes)
{
    return qMax<qsizetype>(oggLength(bytes), 0);
}

AudioFrames::AudioFrames(Format format)
    : m_format(format)
{
}

qsizetype AudioFrames::frameLength(QByteArrayView bytes) const
{
    switch (m_format) {
    case Format::Mp3:
        return mpegLength(bytes);
    case Format::Adts:
        return adtsLength(bytes);
    case Format::Ogg:
        return oggLength(bytes);
    case Format::Ts:
        // Gives the full packet length even when fewer bytes are there; nextUnit() checks that the
        // packet is complete.
        return bytes.isEmpty() || at(bytes, 0) != 0x47 ? 0 : TsPacket;
    case Format::Other:
        break;
    }
    return 0;
}

void AudioFrames::append(QByteArrayView bytes)
{
    // Consumed bytes are let go of in one move once they are the most.
    if (m_start > 0 && m_start >= m_buffer.size() / 2) {
        m_buffer.remove(0, m_start);
        m_start = 0;
    }
    m_buffer.append(bytes);
}

QByteArrayView AudioFrames::held() const
{
    // A view into m_buffer, good only until the next append(), consume() or takeAll().
    return QByteArrayView(m_buffer).sliced(m_start);
}

void AudioFrames::consume(qsizetype length)
{
    // Clamped because held() cannot slice past the end; a length beyond what is held empties the
    // buffer.
    m_start = qMin(m_start + length, m_buffer.size());
    if (m_start == m_buffer.size()) {
        m_buffer.clear();
        m_start = 0;
    }
}

QByteArray AudioFrames::takeAll()
{
    // Has to be a copy, as the buffer under the view is cleared next.
    QByteArray rest = held().toByteArray();
    m_buffer.clear();
    m_start = 0;
    return rest;
}

qsizetype AudioFrames::nextUnit(qsizetype from) const
{
    // An offset at or past the end gives an empty view, and so 0.
    const QByteArrayView bytes = held().sliced(qMin(from, held().size()));
    if (bytes.isEmpty())
        return 0;
    if (m_format == Format::Other)
        return bytes.size();
    const qsizetype length = frameLength(bytes);
    if (length > MaxFrame)
        return 1; // a header that lies: a byte that is no frame
    if (length > 0)
        return bytes.size() >= length ? length : 0;
    if (length == NeedMore)
        return 0;
    // No frame here: the bytes up to where one may start are a unit of their own.
    for (qsizetype i = 1; i < bytes.size(); ++i) {
        // A header cut short ends the run as well: in MP3, three stray bytes and a last 0xFF give
        // 3, and the 0xFF is left to wait for what follows it.
        const qsizetype next = frameLength(bytes.sliced(i));
        if (next == NeedMore || (next > 0 && next <= MaxFrame))
            return i;
    }
    return bytes.size();
}
