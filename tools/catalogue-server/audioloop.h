#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// A recording played in a loop as an endless live stream. MP3 and AAC (ADTS)
// frames are taken without the file's tags and info frame, so the loop joins
// cleanly and a listener may start at any frame. An Ogg file is one piece: a
// listener starts at its beginning, where its headers are, and each round is
// a new link of a chained stream, as Ogg radio sends it.
class AudioLoop
{
public:
    // Empty when the file is missing or holds no frame.
    static AudioLoop load(const QString &path, int kbitPerSecond);

    [[nodiscard]] bool isEmpty() const { return m_frames.isEmpty(); }
    [[nodiscard]] int bytesPerSecond() const { return m_kbit * 1000 / 8; }
    // The start of the frame that `offset` falls in, so a listener's first
    // bytes are a whole frame.
    [[nodiscard]] qint64 frameStart(qint64 offset) const;
    // `length` bytes of the endless stream starting at `offset`.
    [[nodiscard]] QByteArray slice(qint64 offset, qint64 length) const;

    // The frame data of an MP3 or ADTS file: ID3 tags and a leading Xing/Info
    // frame removed.
    [[nodiscard]] static QByteArray mp3Frames(const QByteArray &file);
    // The ADTS frames of an AAC file: where each 1024-sample frame starts.
    [[nodiscard]] const QList<qint64> &frameStarts() const { return m_frameStarts; }
    [[nodiscard]] qint64 size() const { return m_frames.size(); }

private:
    QByteArray m_frames;
    QList<qint64> m_frameStarts;
    int m_kbit = 128;
};
