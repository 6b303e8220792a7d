#pragma once

#include "audioframes.h"
#include "songfile.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class HlsReader;
class IcyDemuxer;
class QNetworkAccessManager;
class QNetworkReply;

// What a recorder asks of the world, put in by tests.
struct RecordingEnvironment
{
    // The time now; the wall clock when not given (tests step it).
    std::function<QDateTime()> now;
    // Free bytes on the disk of a folder; QStorageInfo when not given.
    std::function<qint64(const QString &folder)> freeBytes;
    // Between a dropped connection and the next try.
    std::chrono::milliseconds reconnectDelay{2000};
    // Tries in a row without audio before the recording gives up.
    int reconnectAttempts = 5;
    // The free space is asked again after this many bytes are written.
    qint64 spaceCheckEvery = 1024 * 1024;
};

// Records a station's stream into one file per song, byte for byte as the
// server sends it, with the ICY metadata taken out and nothing re-encoded.
//
// The recorder opens a connection of its own beside the player's: libmpv's
// stream-record remuxes and writes one file for each open, so neither the
// bytes nor the splits would be the stream's. Asking with Icy-MetaData: 1
// gives the song titles at their place between the audio bytes; the file
// changes at the first frame that starts at or after a change of title, so
// every file holds whole frames exactly as served (MP3 and AAC/ADTS frames,
// Ogg pages; an Ogg file after the first begins with the stream's header
// pages, whose comment header is kept as sent, not rewritten with the song). When the title the app shows comes from
// the server's now-playing record instead, the app hands it over (setAppSong) and the stream's own titles are not
// followed while it does.
//
// The song under way at the start and the one cut by the end are marked
// " (partial)", as is a song cut by a failed write; each song is written
// under the marked name and takes its whole name once it ended whole, so a
// recording cut by a killed process leaves its song marked. A recording ends by
// itself after MaxDuration and before the free space of the folder's disk
// falls under MinFreeBytes. A dropped connection is opened again; the song
// goes on in its file when the title after it is the same, marked partial.
//
// An address that answers with a list of streams (M3U, PLS) is followed to
// the first web stream it names, at most MaxPlaylistDepth lists deep. An HLS
// stream's segments are read in order (HlsReader) and kept as they come:
// packed AAC or MP3 as its frames, without the timestamp tag each segment
// starts with, and MPEG transport streams whole, as ".ts".
class StreamRecorder : public QObject
{
    Q_OBJECT

public:
    struct Song
    {
        QString artist;
        QString title;
        // "Artist - Title" as a stream carries it: split at its first " - ".
        [[nodiscard]] static Song fromStreamTitle(const QString &text);
        [[nodiscard]] bool isEmpty() const { return artist.isEmpty() && title.isEmpty(); }
        friend bool operator==(const Song &, const Song &) = default;
    };

    enum class End {
        Asked, // stop() was called
        TimeLimit, // MaxDuration reached
        DiskFull, // the free space would fall under MinFreeBytes
        WriteFailed, // the disk refused a write
        FolderUnusable, // the folder cannot be made or written
        StreamFailed, // the stream could not be opened, or again after a drop
    };
    Q_ENUM(End)

    using Environment = RecordingEnvironment;

    static constexpr std::chrono::hours MaxDuration{3};
    static constexpr qint64 MinFreeBytes = 200LL * 1024 * 1024;
    static constexpr int MaxPlaylistDepth = 3;

    StreamRecorder(QNetworkAccessManager *network, QUrl stream, QString folder, QString stationName,
        Environment environment = {}, QObject *parent = nullptr);
    ~StreamRecorder() override;

    // Starts recording; ended() tells when it could not or when it ends.
    void start();
    // Ends the recording; the song under way is kept, marked partial.
    void stop();
    // While paused the connection stays open and nothing is written.
    void setPaused(bool paused);
    // The song the app shows from the server's now-playing record, or
    // nothing when it shows the stream's own title.
    void setAppSong(std::optional<Song> song);

    [[nodiscard]] bool isRecording() const { return m_running; }
    // The file being written, empty between songs.
    [[nodiscard]] QString currentFile() const;
    // Every file this recording made, in order.
    [[nodiscard]] QStringList files() const { return m_files; }
    // Why it ended and what to tell the listener (empty for Asked).
    [[nodiscard]] static QString messageFor(End end, const QString &detail);

Q_SIGNALS:
    void fileStarted(const QString &path);
    void fileFinished(const QString &path, bool partial);
    void ended(StreamRecorder::End end, const QString &message);

private:
    void connectStream();
    void onHeaders();
    void onData();
    void onFinished();
    void onAudio(QByteArrayView audio);
    // A list of streams, or an HLS playlist, read whole from m_url.
    void followPlaylist(const QByteArray &body, const QUrl &from);
    void onSegment(const QByteArray &bytes, bool afterGap);
    void onMetadata(std::optional<QString> title);
    // The title now in force changed: a cut at the audio received so far.
    void followTitle();
    // The connection's first title came: which song the held audio is.
    void settleAwaited();
    void markReconnectGap();
    [[nodiscard]] Song shownSong() const;
    // Writes every whole unit held, changing file at each cut; with
    // `flush`, the cut-short rest as well.
    void drain(bool flush = false);
    // Writes a run of whole units, each ending at one of `ends` (offsets
    // into `bytes`); a write that goes in part is cut back to the last
    // whole unit before the recording stops.
    bool writeOut(QByteArrayView bytes, QList<qsizetype> ends);
    bool openSong();
    void finishSong(bool partial);
    void checkBounds();
    void end(End why, const QString &detail = {});

    QNetworkAccessManager *m_network;
    QUrl m_url;
    QString m_folder;
    QString m_stationName;
    Environment m_env;

    QPointer<QNetworkReply> m_reply;
    std::unique_ptr<IcyDemuxer> m_demuxer;
    // Reading a list of streams rather than a stream, and how many deep.
    bool m_readingPlaylist = false;
    QByteArray m_playlist;
    QString m_playlistType;
    int m_playlistDepth = 0;
    QPointer<HlsReader> m_hls;
    AudioFrames m_frames;
    QString m_extension;
    bool m_running = false;
    bool m_paused = false;
    QDateTime m_started;
    QTimer m_boundsTimer;
    int m_failedTries = 0;
    bool m_gotAudio = false; // on this connection

    // Audio offsets over the whole recording: received, and the front of
    // what m_frames holds.
    qint64 m_received = 0;
    qint64 m_front = 0;
    // Holding audio until the connection's first title says which song it is.
    bool m_awaitingTitle = false;
    bool m_reconnected = false;
    qint64 m_reconnectedAt = 0; // the audio offset where the new connection began
    std::optional<QString> m_streamTitle;
    std::optional<Song> m_appSong;

    // The song being written, and the next one once the cut is reached.
    Song m_song;
    bool m_songKnown = false;
    std::unique_ptr<SongFile> m_file;
    bool m_songStartMissed = true;
    bool m_songHasGap = false;
    // The changes of song heard and not yet reached by the frames written:
    // where, to what, and whether either side of it went unheard.
    struct Cut
    {
        qint64 at = 0;
        Song song;
        bool startMissed = false;
        bool endMissed = false;
    };
    QList<Cut> m_cuts;
    [[nodiscard]] const Song &lastSong() const { return m_cuts.isEmpty() ? m_song : m_cuts.last().song; }
    qint64 m_sinceSpaceCheck = 0;
    // An Ogg stream's header pages (those before the first with a granule
    // position), as the connection sent them: every file after the first
    // begins with them, so that each plays on its own.
    QByteArray m_oggHeaders;
    bool m_oggHeadersDone = false;
    void noteOggPage(QByteArrayView page);
    QStringList m_files;
    QList<qsizetype> m_ends; // where the units of a run end, reused
    bool m_draining = false;
};
