#include "streamrecorder.h"

#include "core/logtag.h"
#include "core/logtext.h"
#include "localstate/m3uplaylist.h"
#include "hlsreader.h"
#include "icydemuxer.h"
#include "id3tag.h"
#include "oggtags.h"
#include "plsplaylist.h"
#include "recordinglog.h"
#include "songfilename.h"

#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QScopeGuard>
#include <QStorageInfo>

namespace {

const LogTag logLine(lcRecording, "StreamRecorder");

// A stream that sends nothing for this long is taken for dropped.
constexpr int StallTimeoutMs = 20'000;
constexpr int MaxRedirects = 5;
// A list of streams is short; anything longer is not one.
constexpr qint64 MaxPlaylistBytes = 256 * 1024;

// The stream addresses of an M3U or PLS list, in order.
QStringList streamsListed(const QByteArray &body)
{
    if (PlsPlaylist::isPls(body))
        return PlsPlaylist::streams(body);
    QStringList urls;
    for (const M3uPlaylist::Entry &entry : M3uPlaylist::parse(body).entries)
        urls.append(entry.url);
    return urls;
}

} // namespace

StreamRecorder::Song StreamRecorder::Song::fromStreamTitle(const QString &text)
{
    const qsizetype dash = text.indexOf(QStringLiteral(" - "));
    if (dash > 0)
        return {text.left(dash).trimmed(), text.mid(dash + 3).trimmed()};
    return {{}, text.trimmed()};
}

StreamRecorder::StreamRecorder(QNetworkAccessManager *network, QUrl stream, QString folder, QString stationName,
    Environment environment, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_url(std::move(stream))
    , m_folder(std::move(folder))
    , m_stationName(std::move(stationName))
    , m_env(std::move(environment))
{
    if (!m_env.now)
        m_env.now = [] { return QDateTime::currentDateTimeUtc(); };
    if (!m_env.freeBytes) {
        m_env.freeBytes = [](const QString &folder) {
            const QStorageInfo storage(folder);
            return storage.isValid() ? storage.bytesAvailable() : qint64(-1);
        };
    }
    // The time bound holds while nothing arrives too (paused, stalled).
    m_boundsTimer.setInterval(std::chrono::seconds(10));
    connect(&m_boundsTimer, &QTimer::timeout, this, &StreamRecorder::checkBounds);
}

StreamRecorder::~StreamRecorder()
{
    if (m_running)
        end(End::Asked);
}

QString StreamRecorder::messageFor(End end, const QString &detail)
{
    switch (end) {
    case End::Asked:
        return {};
    case End::TimeLimit:
        return tr("Recording stopped after 3 hours");
    case End::DiskFull:
        return tr("Recording stopped: less than 200 MB free on the disk of the recordings folder");
    case End::WriteFailed:
        return tr("Recording stopped: the file could not be written (%1). What was written is kept, marked partial")
            .arg(detail);
    case End::FolderUnusable:
        return tr("Recording stopped: the recordings folder cannot be written (%1)").arg(detail);
    case End::StreamFailed:
        return tr("Recording stopped: the stream could not be recorded (%1)").arg(detail);
    }
    return {};
}

QString StreamRecorder::currentFile() const
{
    return m_file ? m_file->path() : QString();
}

void StreamRecorder::start()
{
    if (m_running)
        return;
    m_running = true;
    m_started = m_env.now();
    logLine(QStringLiteral("Recording %1 into %2").arg(LogText::brief(m_stationName), m_folder));
    if (!QDir().mkpath(m_folder) || !QFileInfo(m_folder).isWritable()) {
        end(End::FolderUnusable, QDir::toNativeSeparators(m_folder));
        return;
    }
    const qint64 free = m_env.freeBytes(m_folder);
    if (free >= 0 && free < MinFreeBytes) {
        end(End::DiskFull);
        return;
    }
    m_boundsTimer.start();
    connectStream();
}

void StreamRecorder::stop()
{
    if (!m_running)
        return;
    drain();
    if (m_running)
        end(End::Asked);
}

void StreamRecorder::setPaused(bool paused)
{
    m_paused = paused;
}

void StreamRecorder::setAppSong(std::optional<Song> song)
{
    m_appSong = std::move(song);
    if (!m_running)
        return;
    if (m_awaitingTitle && m_appSong)
        settleAwaited();
    else
        followTitle();
    drain();
}

void StreamRecorder::connectStream()
{
    QNetworkRequest request(m_url);
    request.setRawHeader("Icy-MetaData", "1");
    // An endless stream holds its connection to the end: none is kept for
    // another request, so the next one after a drop opens afresh.
    request.setRawHeader("Connection", "close");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(StallTimeoutMs);
    m_demuxer.reset();
    m_gotAudio = false;
    m_oggHeaders.clear();
    m_oggHeadersDone = false;
    m_reply = m_network->get(request);
    connect(m_reply, &QNetworkReply::readyRead, this, &StreamRecorder::onData);
    connect(m_reply, &QNetworkReply::finished, this, &StreamRecorder::onFinished);
}

void StreamRecorder::onHeaders()
{
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
        return; // a redirect is followed; a refusal ends in onFinished
    const QString type = m_reply->header(QNetworkRequest::ContentTypeHeader).toString();
    const QString mime = type.section(QLatin1Char(';'), 0, 0).trimmed().toLower();
    // A list of streams (audio/x-mpegurl, audio/x-scpls, an HLS playlist)
    // names the stream; so may an answer of no audio type, when its text is
    // one. Either is read whole, then followed.
    const bool playlist = mime.contains(QLatin1String("mpegurl")) || mime.contains(QLatin1String("scpls"));
    if (playlist || (!mime.startsWith(QLatin1String("audio/")) && mime != QLatin1String("application/ogg"))) {
        m_readingPlaylist = true;
        m_playlist.clear();
        m_playlistType = mime;
        return;
    }
    if (m_extension.isEmpty()) {
        m_extension = AudioFrames::extensionFor(type);
        m_frames = AudioFrames(AudioFrames::formatFor(type));
    }
    const qint64 interval = IcyDemuxer::intervalFrom(m_reply->rawHeader("icy-metaint"));
    m_demuxer = std::make_unique<IcyDemuxer>(interval,
        IcyDemuxer::Sink{.audio = [this](QByteArrayView audio) { onAudio(audio); },
            .metadata = [this](std::optional<QString> title) { onMetadata(std::move(title)); }});
    // Until the stream's first title the audio cannot be put to a song,
    // unless the song comes from the app or the stream names none.
    m_awaitingTitle = interval > 0 && !m_appSong;
    if (!m_awaitingTitle) {
        if (!m_songKnown) {
            m_song = shownSong();
            m_songKnown = true;
        } else if (m_reconnected) {
            markReconnectGap();
        }
        m_reconnected = false;
    }
    logLine(QStringLiteral("Stream answered: %1, metadata every %2 bytes").arg(LogText::brief(mime)).arg(interval));
}

void StreamRecorder::onData()
{
    if (!m_running || !m_reply)
        return;
    if (!m_demuxer && !m_readingPlaylist) {
        onHeaders();
        if (!m_running || (!m_demuxer && !m_readingPlaylist)) {
            if (m_reply)
                m_reply->readAll();
            return;
        }
    }
    if (m_readingPlaylist) {
        m_playlist += m_reply->readAll();
        if (m_playlist.size() > MaxPlaylistBytes)
            end(End::StreamFailed, tr("not an audio stream: %1").arg(LogText::brief(m_playlistType)));
        return;
    }
    const QByteArray bytes = m_reply->readAll();
    m_demuxer->feed(bytes);
    drain();
    checkBounds();
}

void StreamRecorder::onFinished()
{
    QNetworkReply *reply = m_reply;
    if (!reply || sender() != reply)
        return;
    m_reply = nullptr;
    reply->deleteLater();
    if (!m_running)
        return;
    if (m_readingPlaylist && reply->error() == QNetworkReply::NoError) {
        m_readingPlaylist = false;
        followPlaylist(std::exchange(m_playlist, {}), reply->url());
        return;
    }
    m_readingPlaylist = false;
    const QString why = reply->error() != QNetworkReply::NoError ? reply->errorString() : tr("the stream ended");
    if (!m_gotAudio && ++m_failedTries >= m_env.reconnectAttempts) {
        drain();
        if (m_running)
            end(End::StreamFailed, why);
        return;
    }
    logLine(QStringLiteral("Stream dropped (%1); opening it again").arg(why));
    // The frame the drop cut short is kept where it was heard; the new
    // connection starts on a frame of its own.
    if (m_songKnown && !m_awaitingTitle)
        drain(true);
    if (!m_running)
        return;
    m_reconnected = m_songKnown;
    m_reconnectedAt = m_received;
    QTimer::singleShot(m_env.reconnectDelay, this, [this] {
        if (!m_running || m_reply)
            return;
        // No connection of the dropped one is taken up again: the next
        // request opens afresh.
        m_network->clearConnectionCache();
        connectStream();
    });
}

void StreamRecorder::followPlaylist(const QByteArray &body, const QUrl &from)
{
    if (HlsReader::isHls(body)) {
        logLine(QStringLiteral("Stream answered: an HLS playlist"));
        m_hls = new HlsReader(m_network, from, this);
        connect(m_hls, &HlsReader::segment, this, &StreamRecorder::onSegment);
        connect(m_hls, &HlsReader::finished, this, [this](bool, const QString &why) {
            drain(true);
            if (m_running)
                end(End::StreamFailed, why);
        });
        // The titles are the app's to hand over; a stream without them is
        // one file, named after the station.
        m_awaitingTitle = false;
        if (!m_songKnown) {
            m_song = shownSong();
            m_songKnown = true;
        }
        m_hls->start(body);
        return;
    }
    const QStringList listed = streamsListed(body);
    const bool aList = m_playlistType.contains(QLatin1String("mpegurl"))
        || m_playlistType.contains(QLatin1String("scpls")) || body.trimmed().startsWith("#EXTM3U")
        || PlsPlaylist::isPls(body);
    if (listed.isEmpty() && !aList) {
        end(End::StreamFailed, tr("not an audio stream: %1").arg(LogText::brief(m_playlistType)));
        return;
    }
    if (listed.isEmpty()) {
        end(End::StreamFailed, tr("its playlist names no web stream that can be recorded"));
        return;
    }
    const QUrl next = from.resolved(QUrl(listed.first()));
    const QString scheme = next.scheme().toLower();
    // The list chooses a stream, never a file or another protocol, nor a
    // plain-text stream under an encrypted list.
    const bool web = scheme == QLatin1String("https")
        || (scheme == QLatin1String("http") && from.scheme().toLower() == QLatin1String("http"));
    if (!web || next.host().isEmpty() || ++m_playlistDepth > MaxPlaylistDepth) {
        end(End::StreamFailed, tr("its playlist names no web stream that can be recorded"));
        return;
    }
    logLine(QStringLiteral("The playlist names ") + LogText::brief(next.toDisplayString()));
    m_url = next;
    connectStream();
}

void StreamRecorder::onSegment(const QByteArray &bytes, bool afterGap)
{
    if (!m_running)
        return;
    // Packed audio begins each segment with a tag of its timestamp: no audio.
    const QByteArrayView audio = QByteArrayView(bytes).sliced(Id3Tag::lengthAt(bytes));
    if (m_extension.isEmpty()) {
        const AudioFrames::Format format = AudioFrames::formatOf(audio);
        if (format == AudioFrames::Format::Other || format == AudioFrames::Format::Ogg) {
            end(End::StreamFailed, tr("its segments are in a format that cannot be recorded"));
            return;
        }
        m_frames = AudioFrames(format);
        m_extension = AudioFrames::extensionFor(format);
    }
    if (afterGap) {
        drain(true);
        markReconnectGap();
    }
    onAudio(audio);
    drain();
    checkBounds();
}

void StreamRecorder::onAudio(QByteArrayView audio)
{
    if (!m_running)
        return;
    m_gotAudio = true;
    m_failedTries = 0;
    m_frames.append(audio);
    m_received += audio.size();
}

void StreamRecorder::onMetadata(std::optional<QString> title)
{
    if (!m_running)
        return;
    if (title)
        m_streamTitle = *title;
    if (m_awaitingTitle)
        settleAwaited();
    else
        followTitle();
}

void StreamRecorder::settleAwaited()
{
    m_awaitingTitle = false;
    const Song shown = shownSong();
    if (!m_songKnown) {
        // The song under way at the start: what was held is its audio.
        m_song = shown;
        m_songKnown = true;
    } else if (m_reconnected && shown != lastSong()) {
        // Another song after the drop: the one before ended unheard, the
        // new one began unheard.
        const qint64 at = m_cuts.isEmpty() ? m_reconnectedAt : qMax(m_reconnectedAt, m_cuts.last().at);
        m_cuts.append({at, shown, true, true});
    } else if (m_reconnected) {
        markReconnectGap();
    }
    m_reconnected = false;
}

void StreamRecorder::markReconnectGap()
{
    // The same song goes on in its file, without what the drop lost: it is
    // not whole any more.
    if (m_cuts.isEmpty() && m_file)
        m_songHasGap = true;
    else if (m_cuts.isEmpty())
        m_songStartMissed = true;
}

StreamRecorder::Song StreamRecorder::shownSong() const
{
    if (m_appSong)
        return *m_appSong;
    if (m_streamTitle && !m_streamTitle->isEmpty())
        return Song::fromStreamTitle(*m_streamTitle);
    return {};
}

void StreamRecorder::followTitle()
{
    if (!m_running || !m_songKnown)
        return;
    const Song shown = shownSong();
    if (shown == lastSong())
        return;
    logLine(QStringLiteral("Next song: ") + LogText::brief(shown.artist + QStringLiteral(" - ") + shown.title));
    // A song whose start comes while paused is not heard from its start.
    m_cuts.append({m_received, shown, m_paused, false});
}

void StreamRecorder::drain(bool flush)
{
    // A listener of fileStarted may hand over a song: the run under way
    // takes its cut in turn.
    if (m_draining)
        return;
    m_draining = true;
    const auto done = qScopeGuard([this] { m_draining = false; });
    while (m_running && m_songKnown && !m_awaitingTitle) {
        const bool whole = m_frames.format() != AudioFrames::Format::Other;
        const std::optional<qint64> cutAt = m_cuts.isEmpty() ? std::nullopt : std::optional(m_cuts.first().at);
        qsizetype take = 0;
        m_ends.clear();
        for (;;) {
            if (cutAt && m_front + take >= *cutAt)
                break;
            qsizetype unit = m_frames.nextUnit(take);
            if (unit == 0 && flush)
                unit = m_frames.held().size() - take;
            if (unit == 0)
                break;
            if (!whole && cutAt)
                unit = qMin(unit, *cutAt - (m_front + take));
            if (m_frames.format() == AudioFrames::Format::Ogg && !m_oggHeadersDone)
                noteOggPage(m_frames.held().sliced(take, unit));
            take += unit;
            m_ends.append(take);
        }
        if (take > 0) {
            if (!writeOut(m_frames.held().first(take), m_ends))
                return;
            m_frames.consume(take);
            m_front += take;
        }
        if (!cutAt || m_front < *cutAt)
            return;
        const Cut cut = m_cuts.takeFirst();
        finishSong(cut.endMissed || m_songHasGap);
        m_song = cut.song;
        m_songStartMissed = cut.startMissed;
    }
}

void StreamRecorder::noteOggPage(QByteArrayView page)
{
    const bool header = AudioFrames::oggPageLength(page) == page.size() && page.size() >= 14
        && QByteArrayView(page).sliced(6, 8) == QByteArrayView("\0\0\0\0\0\0\0\0", 8);
    if (!header || m_oggHeaders.size() + page.size() > AudioFrames::MaxFrame * 4) {
        m_oggHeadersDone = true;
        return;
    }
    m_oggHeaders.append(page);
}

bool StreamRecorder::writeOut(QByteArrayView bytes, QList<qsizetype> ends)
{
    if (m_paused) {
        // Nothing is written while paused; the song is not whole any more.
        if (m_file)
            m_songHasGap = true;
        else
            m_songStartMissed = true;
        return true;
    }
    if (!m_file) {
        if (!openSong() || !m_running || !m_file)
            return false;
        if (m_paused) {
            m_songHasGap = true; // paused by a listener of fileStarted
            return true;
        }
        // An Ogg file begins with the stream's header pages, their comment
        // header naming the song: written ahead of the file's first audio
        // page, or in place of the stream's own when the file begins where
        // the stream does.
        if (m_frames.format() == AudioFrames::Format::Ogg && !m_oggHeaders.isEmpty()) {
            const bool beginning = bytes.size() > 5 && bytes.startsWith("OggS") && (quint8(bytes[5]) & 0x02);
            qsizetype replaced = 0;
            if (beginning && m_oggHeadersDone && bytes.startsWith(m_oggHeaders))
                replaced = m_oggHeaders.size();
            if (!beginning || replaced > 0) {
                if (!m_file->write(OggTags::withSong(m_oggHeaders, m_song.artist, m_song.title))) {
                    end(End::WriteFailed, m_file->errorString());
                    return false;
                }
                m_file->headerWritten();
                bytes = bytes.sliced(replaced);
                QList<qsizetype> after;
                for (const qsizetype unitEnd : std::as_const(ends)) {
                    if (unitEnd > replaced)
                        after.append(unitEnd - replaced);
                }
                ends = after;
            }
        }
    }
    m_sinceSpaceCheck += bytes.size();
    if (m_sinceSpaceCheck >= m_env.spaceCheckEvery) {
        m_sinceSpaceCheck = 0;
        const qint64 free = m_env.freeBytes(m_folder);
        if (free >= 0 && free - bytes.size() < MinFreeBytes) {
            end(End::DiskFull);
            return false;
        }
    }
    const qint64 before = m_file->size();
    if (!m_file->write(bytes)) {
        const QString why = m_file->errorString();
        const qint64 went = m_file->size() - before;
        qsizetype whole = 0;
        for (const qsizetype unitEnd : ends) {
            if (unitEnd <= went)
                whole = unitEnd;
        }
        m_file->cutBack(before + whole);
        end(End::WriteFailed, why);
        return false;
    }
    return true;
}

bool StreamRecorder::openSong()
{
    const qint64 free = m_env.freeBytes(m_folder);
    if (free >= 0 && free < MinFreeBytes) {
        end(End::DiskFull);
        return false;
    }
    const QString base = m_song.isEmpty() ? SongFileName::forStation(m_stationName, m_started.toLocalTime())
                                          : SongFileName::forSong(m_song.artist, m_song.title);
    QString error;
    m_file = SongFile::create(m_folder, base, m_extension, m_songStartMissed, &error);
    if (!m_file) {
        end(End::FolderUnusable, error);
        return false;
    }
    m_songHasGap = false;
    m_sinceSpaceCheck = 0;
    m_files.append(m_file->path());
    logLine(QStringLiteral("Writing ") + LogText::brief(m_file->fileName()));
    // The tag goes first, where players look for it, before any audio.
    if (m_frames.format() == AudioFrames::Format::Mp3) {
        const QByteArray tag = Id3Tag::forSong(m_song.artist, m_song.title);
        if (!m_file->write(tag)) {
            end(End::WriteFailed, m_file->errorString());
            return false;
        }
        m_file->headerWritten();
    }
    Q_EMIT fileStarted(m_file->path());
    return true;
}

void StreamRecorder::finishSong(bool partial)
{
    if (!m_file)
        return;
    std::unique_ptr<SongFile> file = std::move(m_file);
    const QString before = file->fileName();
    file->finish(partial);
    m_songHasGap = false;
    if (file->isRemoved()) {
        // Only a tag: nothing of the song was heard into it.
        logLine(QStringLiteral("Removed ") + LogText::brief(before) + QStringLiteral(": no audio reached it"));
        if (!m_files.isEmpty())
            m_files.removeLast();
        return;
    }
    logLine((file->isPartial() ? QStringLiteral("Kept as partial: ") : QStringLiteral("Kept whole: "))
        + LogText::brief(file->fileName()));
    if (!m_files.isEmpty())
        m_files.last() = file->path();
    Q_EMIT fileFinished(file->path(), file->isPartial());
}

void StreamRecorder::checkBounds()
{
    if (!m_running)
        return;
    if (m_env.now() >= m_started.addDuration(MaxDuration)) {
        drain();
        if (m_running)
            end(End::TimeLimit);
    }
}

void StreamRecorder::end(End why, const QString &detail)
{
    if (!m_running)
        return;
    m_running = false;
    m_boundsTimer.stop();
    if (m_hls)
        m_hls->stop();
    if (QNetworkReply *reply = m_reply) {
        m_reply = nullptr;
        reply->disconnect(this);
        reply->abort();
        reply->deleteLater();
    }
    // The song under way was cut: kept, and marked so.
    finishSong(true);
    const QString message = messageFor(why, detail);
    logLine(why == End::Asked ? QStringLiteral("Recording stopped") : QStringLiteral("Recording ended: ") + message);
    Q_EMIT ended(why, message);
}
