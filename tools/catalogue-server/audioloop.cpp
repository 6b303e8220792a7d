/*
 * Turns a recording into an endless byte stream that can be entered at any offset. load() reads
 * the file, strips what is not audio from MP3 and ADTS data, and notes where each frame starts;
 * Ogg data is kept whole with a single start at 0. Offsets count from the start of the endless
 * stream, so frameStart() and slice() reduce them modulo the size of the frame data.
 */
#include "audioloop.h"

#include <QFile>

#include <algorithm>

namespace {

// Length of the ADTS frame whose header starts at `at`, or 0.
int adtsFrameLength(const QByteArray &data, qsizetype at)
{
    if (at + 7 > data.size())
        return 0;
    const auto b = [&](int i) { return quint8(data[at + i]); };
    // The mask skips the MPEG version and checksum bits, so second bytes F0, F1, F8 and F9 all
    // pass.
    if (b(0) != 0xFF || (b(1) & 0xF6) != 0xF0) // sync, layer 0
        return 0;
    // The 13-bit length is spread over three bytes as 2, 8 and 3 bits: with low bits 0, then 0x2E
    // and 0x7F, it is 368 + 3 = 371.
    const int length = ((b(3) & 3) << 11) | (b(4) << 3) | (b(5) >> 5);
    return length >= 7 ? length : 0;
}

// Length of the MPEG-1 Layer III or ADTS frame whose header starts at `at`, or 0.
int frameLength(const QByteArray &data, qsizetype at)
{
    if (at + 4 > data.size())
        return 0;
    const auto b = [&](int i) { return quint8(data[at + i]); };
    if (b(0) == 0xFF && (b(1) & 0xF6) == 0xF0)
        return adtsFrameLength(data, at);
    if (b(0) != 0xFF || (b(1) & 0xFE) != 0xFA) // sync, MPEG-1, Layer III
        return 0;
    static const int bitrates[] = {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 0};
    static const int rates[] = {44100, 48000, 32000, 0};
    const int kbit = bitrates[b(2) >> 4];
    const int rate = rates[(b(2) >> 2) & 3];
    if (kbit == 0 || rate == 0)
        return 0;
    // At 128 kbit/s and 44100 Hz this gives 417 bytes, or 418 with the padding bit.
    return 144000 * kbit / rate + ((b(2) >> 1) & 1);
}

} // namespace

QByteArray AudioLoop::mp3Frames(const QByteArray &file)
{
    qsizetype start = 0;
    if (file.startsWith("ID3") && file.size() > 10) {
        // ID3 sizes use seven bits per byte: 00 00 02 01 means 257, so the audio search starts at
        // 267.
        const auto size = [&](int i) { return qsizetype(quint8(file[6 + i]) & 0x7F); };
        start = 10 + ((size(0) << 21) | (size(1) << 14) | (size(2) << 7) | size(3));
    }
    while (start < file.size() && frameLength(file, start) == 0)
        ++start;
    const int first = frameLength(file, start);
    if (first == 0)
        return {};
    const QByteArray firstFrame = file.mid(start, first);
    if (firstFrame.contains("Xing") || firstFrame.contains("Info"))
        start += first;

    qsizetype end = start;
    // Ends at the first bytes that are no frame, such as a trailing tag, or at a last frame that
    // is cut short.
    while (const int length = frameLength(file, end)) {
        if (end + length > file.size())
            break;
        end += length;
    }
    return file.mid(start, end - start);
}

AudioLoop AudioLoop::load(const QString &path, int kbitPerSecond)
{
    AudioLoop loop;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return loop;
    const QByteArray bytes = file.readAll();
    loop.m_kbit = kbitPerSecond;
    if (bytes.startsWith("OggS")) {
        loop.m_frames = bytes;
        loop.m_frameStarts.append(0);
        return loop;
    }
    loop.m_frames = mp3Frames(bytes);
    // Always advances, because mp3Frames() kept only whole, readable frames.
    for (qsizetype at = 0; at < loop.m_frames.size(); at += frameLength(loop.m_frames, at))
        loop.m_frameStarts.append(at);
    return loop;
}

qint64 AudioLoop::frameStart(qint64 offset) const
{
    if (m_frames.isEmpty())
        return offset;
    const qint64 size = m_frames.size();
    const qint64 within = offset % size;
    // Finds the first start beyond the position; the one before it is wanted. With starts 0, 417
    // and 835 and size 1253, offset 1700 lies at 447 and gives 1670.
    const auto next = std::upper_bound(m_frameStarts.begin(), m_frameStarts.end(), within);
    return offset - within + *(next - 1);
}

QByteArray AudioLoop::slice(qint64 offset, qint64 length) const
{
    QByteArray out;
    out.reserve(length);
    const qint64 size = m_frames.size();
    while (length > 0 && size > 0) {
        const qint64 at = offset % size;
        const qint64 take = std::min(length, size - at);
        out.append(m_frames.constData() + at, take);
        offset += take;
        length -= take;
    }
    return out;
}
