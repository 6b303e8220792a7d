#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <optional>
#include <utility>

class BoundedBody;
class QNetworkAccessManager;
class QNetworkReply;

// Reads an HLS stream for a recording: its segments' bytes, each once and in
// order, as a live player would fetch them. A master playlist's variant of
// the highest bandwidth is followed (the one a player picks given the room);
// the media playlist is asked again about once a target duration, and the
// segments it adds are fetched one after another. A live stream is joined
// three segments from its end, as players join it; a stream with an end is
// read from its start.
//
// What the playlists name is used only when it is a web address (http,
// https) on no less safe a scheme than the playlist's own; encrypted
// segments and fragmented MP4 are not read (they could not be kept as the
// stream's own bytes in a file that plays on its own).
class HlsReader : public QObject
{
    Q_OBJECT

public:
    struct Segment
    {
        qint64 sequence = 0;
        QUrl url;
    };
    // A media playlist, as far as reading it needs.
    struct MediaPlaylist
    {
        qint64 firstSequence = 0;
        double targetDuration = 0;
        QList<Segment> segments;
        bool ended = false;
        // Why the segments cannot be read (encrypted, fragmented MP4), empty when they can.
        QString unreadable;
    };

    static constexpr qint64 MaxPlaylistBytes = 1024 * 1024;
    static constexpr qint64 MaxSegmentBytes = 32 * 1024 * 1024;
    static constexpr int MaxFailures = 3;
    // The highest media sequence taken; a playlist's beyond it is read as
    // this. No stream comes near it (a segment a second for 10^11 years),
    // and the numbers of its segments and the ones after them stay far
    // from overflowing.
    static constexpr qint64 MaxSequence = qint64(1) << 62;

    // Whether `body` is an HLS playlist rather than a list of streams.
    [[nodiscard]] static bool isHls(const QByteArray &body);
    // The variant of the highest bandwidth, when `body` is a master playlist.
    [[nodiscard]] static std::optional<QUrl> bestVariant(const QByteArray &body, const QUrl &base);
    [[nodiscard]] static MediaPlaylist parseMedia(const QByteArray &body, const QUrl &base);

    HlsReader(QNetworkAccessManager *network, QUrl playlist, QObject *parent = nullptr);

    // Starts from a playlist already fetched from the reader's address.
    void start(const QByteArray &firstPlaylist);
    void stop();

Q_SIGNALS:
    // The next segment's bytes; `afterGap` when segments before it were
    // missed (the playlist moved past them, or one could not be fetched).
    void segment(const QByteArray &bytes, bool afterGap);
    // The stream cannot be read (any more); `ended` when it came to its end.
    void finished(bool ended, const QString &why);

private:
    void takePlaylist(const QByteArray &body);
    void fetchPlaylist();
    void fetchNext();
    void fail(const QString &why);
    // A request whose body is kept to `maxBytes`.
    [[nodiscard]] std::pair<QNetworkReply *, BoundedBody *> get(const QUrl &url, qint64 maxBytes);
    [[nodiscard]] bool allowed(const QUrl &url) const;

    QNetworkAccessManager *m_network;
    QUrl m_playlist;
    bool m_running = false;
    bool m_media = false; // the master's variant has been chosen
    QList<Segment> m_queue;
    std::optional<qint64> m_next; // the sequence number wanted next
    bool m_gap = false;
    bool m_ended = false;
    int m_failures = 0;
    double m_targetDuration = 6;
    QPointer<QNetworkReply> m_playlistReply;
    QPointer<QNetworkReply> m_segmentReply;
    QTimer m_reload;
};
