#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// Walks a stream's audio frames as its bytes arrive, so that a recording is
// cut between two frames and each file holds whole frames exactly as served.
// MP3 (MPEG audio layers I-III) frames are found by their sync word and the
// length their header gives, AAC by its ADTS header, Ogg by its pages, an
// MPEG transport stream (HLS segments) by its 188-byte packets. Bytes
// that are no frame (a lost sync, a tag the server sends first) come out as
// one unit of their own up to the next frame, so no byte is ever dropped. A
// format without frames here comes out as it arrives.
class AudioFrames
{
public:
    enum class Format { Mp3, Adts, Ogg, Ts, Other };

    // The format a Content-Type names ("audio/mpeg; charset=..." included).
    [[nodiscard]] static Format formatFor(const QString &contentType);
    // The file name extension, with its dot: ".mp3", ".aac", ".ogg", ".opus".
    [[nodiscard]] static QString extensionFor(const QString &contentType);
    [[nodiscard]] static QString extensionFor(Format format);
    // The format whose frame or packet starts `bytes`, Other when none.
    [[nodiscard]] static Format formatOf(QByteArrayView bytes);
    // The length of the frame whose header starts `bytes`; 0 when it is none
    // or is cut short.
    [[nodiscard]] static qsizetype mp3FrameLength(QByteArrayView bytes);
    [[nodiscard]] static qsizetype adtsFrameLength(QByteArrayView bytes);
    [[nodiscard]] static qsizetype oggPageLength(QByteArrayView bytes);
    static constexpr qsizetype TsPacket = 188;

    explicit AudioFrames(Format format = Format::Other);

    void append(QByteArrayView bytes);
    // The length of the whole unit (a frame, a run of other bytes) that
    // starts `from` bytes into what is held; 0 while it is not complete yet.
    [[nodiscard]] qsizetype nextUnit(qsizetype from = 0) const;
    // The held bytes, from the front.
    [[nodiscard]] QByteArrayView held() const;
    // Lets go of the first `length` bytes held.
    void consume(qsizetype length);
    // Everything held, a cut-short frame among it, and a fresh start: the
    // stream was opened anew and continues at a frame of its own.
    QByteArray takeAll();
    [[nodiscard]] Format format() const { return m_format; }

    // The longest a frame may be; a header claiming more is no header.
    static constexpr qsizetype MaxFrame = 65'307; // an Ogg page at its largest

private:
    [[nodiscard]] qsizetype frameLength(QByteArrayView bytes) const;
    // Bytes a header needs before its length can be read.
    [[nodiscard]] qsizetype headerNeed() const;

    Format m_format;
    QByteArray m_buffer;
    qsizetype m_start = 0; // the first held byte in m_buffer
};
