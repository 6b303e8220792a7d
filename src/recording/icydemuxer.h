#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>
#include <optional>

// Parts a stream that carries ICY metadata (every `icy-metaint` audio bytes
// a length byte, then that many times 16 bytes of metadata) into its audio
// and its titles. The StreamTitle is what the server sends: it is taken as
// plain text of at most TitleLimit characters, nothing more.
class IcyDemuxer
{
public:
    struct Sink
    {
        std::function<void(QByteArrayView audio)> audio;
        // A metadata block, at its place between the audio bytes: its
        // StreamTitle, or nothing for an empty block or one without a title
        // (the title stands).
        std::function<void(std::optional<QString> title)> metadata;
    };

    // With no interval (0) every byte is audio.
    IcyDemuxer(qint64 metaInterval, Sink sink);

    void feed(QByteArrayView bytes);
    // The interval the server named, or 0 when it named none or one too large.
    [[nodiscard]] static qint64 intervalFrom(const QByteArray &header);
    // The StreamTitle of a metadata block, as plain text; nothing when the
    // block names none.
    [[nodiscard]] static std::optional<QString> streamTitle(QByteArrayView block);

    // Longer intervals are taken for no interval at all: a recorder would
    // otherwise hold that much before its first title.
    static constexpr qint64 MaxInterval = 256 * 1024;
    static constexpr int TitleLimit = 200;

private:
    qint64 m_interval;
    Sink m_sink;
    qint64 m_audioLeft; // audio bytes before the next length byte
    int m_metaLeft = -1; // metadata bytes still to come; -1 outside a block
    QByteArray m_meta;
};
