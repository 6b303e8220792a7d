#include "hlsreader.h"

#include "core/boundedbody.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace {

constexpr int TransferTimeoutMs = 20'000;
constexpr int MaxRedirects = 5;
// Live players join this many segments from the end.
constexpr int JoinFromEnd = 3;

QList<QByteArray> linesOf(const QByteArray &body)
{
    // Trimming removes the carriage return of CRLF lines, and leaving out empty lines lets
    // bestVariant() expect an address right after its tag.
    QList<QByteArray> lines;
    for (const QByteArray &line : body.split('\n')) {
        QByteArray text = line.trimmed();
        if (!text.isEmpty())
            lines.append(std::move(text));
    }
    return lines;
}

// An attribute of a tag line ("BANDWIDTH=128000,CODECS=\"mp4a.40.2\"").
QByteArrayView attribute(QByteArrayView line, QByteArrayView name)
{
    // Without a colon this is 0 and the loop is skipped.
    qsizetype from = line.indexOf(':') + 1;
    while (from > 0 && from < line.size()) {
        const qsizetype eq = line.indexOf('=', from);
        if (eq < 0)
            break;
        const QByteArrayView key = line.sliced(from, eq - from).trimmed();
        // A quoted value is stepped over whole, as it may hold commas: in
        // CODECS="a,b",BANDWIDTH=128000 the comma looked for is the one after the closing quote.
        // The quotes stay in the value returned.
        qsizetype end = eq + 1;
        if (end < line.size() && line[end] == '"') {
            const qsizetype close = line.indexOf('"', end + 1);
            end = close < 0 ? line.size() : close + 1;
        }
        const qsizetype comma = line.indexOf(',', end);
        const qsizetype valueEnd = comma < 0 ? line.size() : comma;
        if (key == name)
            return line.sliced(eq + 1, valueEnd - eq - 1).trimmed();
        if (comma < 0)
            break;
        from = comma + 1;
    }
    return {};
}

QByteArrayView tagValue(QByteArrayView line, QByteArrayView tag)
{
    // Another tag and a tag with nothing after it both give an empty view, and parseMedia() takes
    // no value from either.
    return line.startsWith(tag) ? line.sliced(tag.size()) : QByteArrayView();
}

} // namespace

bool HlsReader::isHls(const QByteArray &body)
{
    QByteArrayView text(body);
    if (text.startsWith("\xEF\xBB\xBF"))
        text = text.sliced(3);
    // The second test keeps out plain M3U lists, which may begin with #EXTM3U as well.
    return text.trimmed().startsWith("#EXTM3U") && text.contains("#EXT-X-");
}

std::optional<QUrl> HlsReader::bestVariant(const QByteArray &body, const QUrl &base)
{
    std::optional<QUrl> best;
    qint64 bestBandwidth = -1;
    const QList<QByteArray> lines = linesOf(body);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        if (!lines[i].startsWith("#EXT-X-STREAM-INF:") || lines[i + 1].startsWith('#'))
            continue;
        // A missing or unreadable bandwidth gives 0, which still beats the initial -1, so such a
        // variant is taken when no better one is listed. On a tie the first one stays.
        const qint64 bandwidth = attribute(lines[i], "BANDWIDTH").toLongLong();
        if (bandwidth > bestBandwidth) {
            bestBandwidth = bandwidth;
            best = base.resolved(QUrl(QString::fromUtf8(lines[i + 1])));
        }
    }
    return best;
}

HlsReader::MediaPlaylist HlsReader::parseMedia(const QByteArray &body, const QUrl &base)
{
    MediaPlaylist list;
    qint64 index = 0;
    for (const QByteArray &line : linesOf(body)) {
        if (const QByteArrayView v = tagValue(line, "#EXT-X-MEDIA-SEQUENCE:"); !v.isEmpty()) {
            list.firstSequence = qBound<qint64>(0, v.toLongLong(), MaxSequence);
        } else if (const QByteArrayView v = tagValue(line, "#EXT-X-TARGETDURATION:"); !v.isEmpty()) {
            list.targetDuration = v.toDouble();
        } else if (line == "#EXT-X-ENDLIST") {
            list.ended = true;
        } else if (line.startsWith("#EXT-X-KEY:")) {
            if (attribute(line, "METHOD") != "NONE")
                list.unreadable = tr("its segments are encrypted");
        } else if (line.startsWith("#EXT-X-MAP:")) {
            list.unreadable = tr("its segments are fragmented MP4");
        } else if (!line.startsWith('#')) {
            list.segments.append({index++, base.resolved(QUrl(QString::fromUtf8(line)))});
        }
    }
    for (Segment &segment : list.segments)
        segment.sequence += list.firstSequence;
    return list;
}

HlsReader::HlsReader(QNetworkAccessManager *network, QUrl playlist, QObject *parent)
    : QObject(parent)
    , m_network(network)
    , m_playlist(std::move(playlist))
{
    m_reload.setSingleShot(true);
    connect(&m_reload, &QTimer::timeout, this, &HlsReader::fetchPlaylist);
}

void HlsReader::start(const QByteArray &firstPlaylist)
{
    m_running = true;
    takePlaylist(firstPlaylist);
}

void HlsReader::stop()
{
    // Cleared before the aborts, since abort() makes a reply emit finished and its handler must
    // then find the reader stopped; otherwise it would count a failure and fetch on.
    m_running = false;
    m_reload.stop();
    if (m_playlistReply)
        m_playlistReply->abort();
    if (m_segmentReply)
        m_segmentReply->abort();
}

bool HlsReader::allowed(const QUrl &url) const
{
    // m_playlist is the variant once one is chosen, so an https variant named by an http playlist
    // rules out http segments from then on.
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return url.isValid() && !url.host().isEmpty();
    // Nothing on plain http under a playlist that came over https.
    return scheme == QLatin1String("http") && m_playlist.scheme().toLower() == QLatin1String("http") && url.isValid()
        && !url.host().isEmpty();
}

void HlsReader::takePlaylist(const QByteArray &body)
{
    if (!m_running)
        return;
    // Variants are looked for in the first playlist only. The flag is set before the variant is
    // fetched, so that its playlist is read for segments.
    if (!m_media) {
        m_media = true;
        if (const std::optional<QUrl> variant = bestVariant(body, m_playlist)) {
            if (!allowed(*variant)) {
                fail(tr("its playlist names an address that is not a web stream"));
                return;
            }
            m_playlist = *variant;
            fetchPlaylist();
            return;
        }
    }
    const MediaPlaylist list = parseMedia(body, m_playlist);
    if (!list.unreadable.isEmpty()) {
        fail(list.unreadable);
        return;
    }
    // Bounded because the reload delay comes from it: at 6 s the next load follows after 6000 ms
    // when segments were added and after 3000 ms when none were.
    if (list.targetDuration > 0)
        m_targetDuration = qBound(1.0, list.targetDuration, 60.0);
    m_ended = list.ended;
    // Chooses the starting point once: a live playlist numbered 100 to 109 is joined at 107, an
    // ended one is read from its first segment.
    if (!m_next && !list.segments.isEmpty()) {
        const qsizetype join = list.ended ? 0 : qMax<qsizetype>(0, list.segments.size() - JoinFromEnd);
        m_next = list.segments[join].sequence;
    }
    // With an empty queue the number before m_next stands in, or -1 when no segment was ever
    // listed. If that is 109 and the playlist now begins at 113, then 110 to 112 are lost and
    // m_gap is set.
    const qint64 lastQueued = m_queue.isEmpty() ? (m_next ? *m_next - 1 : -1) : m_queue.last().sequence;
    if (m_next && !list.segments.isEmpty() && list.segments.first().sequence > lastQueued + 1)
        m_gap = true; // the playlist moved on past segments not fetched yet
    bool added = false;
    for (const Segment &segment : list.segments) {
        if (segment.sequence > lastQueued) {
            m_queue.append(segment);
            added = true;
        }
    }
    // This call can end the run, by a refused address or an ended stream, so m_running is looked
    // at again before the reload is set.
    fetchNext();
    if (!m_ended && m_running) {
        // A playlist that did not grow is asked again sooner.
        m_reload.start(int(m_targetDuration * (added ? 1000 : 500)));
    }
}

std::pair<QNetworkReply *, BoundedBody *> HlsReader::get(const QUrl &url, qint64 maxBytes)
{
    QNetworkRequest request(url);
    // Follows redirects but not from https down to http, the same rule that allowed() keeps for
    // listed addresses.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MaxRedirects);
    request.setTransferTimeout(TransferTimeoutMs);
    QNetworkReply *reply = m_network->get(request);
    return {reply, new BoundedBody(reply, maxBytes, {})};
}

void HlsReader::fetchPlaylist()
{
    if (!m_running || m_playlistReply)
        return;
    // Named apart, not bound as a pair: clang 14 (the fuzz build's) cannot
    // capture structured bindings.
    const std::pair<QNetworkReply *, BoundedBody *> fetched = get(m_playlist, MaxPlaylistBytes);
    QNetworkReply *const reply = fetched.first;
    BoundedBody *const body = fetched.second;
    m_playlistReply = reply;
    connect(reply, &QNetworkReply::finished, this, [this, reply, body] {
        reply->deleteLater();
        m_playlistReply = nullptr;
        if (!m_running)
            return;
        if (reply->error() != QNetworkReply::NoError || body->overflowed()) {
            if (++m_failures >= MaxFailures) {
                fail(reply->errorString());
                return;
            }
            m_reload.start(int(m_targetDuration * 500));
            return;
        }
        m_failures = 0;
        takePlaylist(body->take());
    });
}

void HlsReader::fetchNext()
{
    if (!m_running || m_segmentReply)
        return;
    if (m_queue.isEmpty()) {
        if (m_ended && !m_playlistReply) {
            m_running = false;
            Q_EMIT finished(true, tr("the stream ended"));
        }
        return;
    }
    const Segment next = m_queue.takeFirst();
    if (!allowed(next.url)) {
        fail(tr("its playlist names an address that is not a web stream"));
        return;
    }
    const std::pair<QNetworkReply *, BoundedBody *> fetched = get(next.url, MaxSegmentBytes);
    QNetworkReply *const reply = fetched.first;
    BoundedBody *const body = fetched.second;
    m_segmentReply = reply;
    const qint64 sequence = next.sequence;
    connect(reply, &QNetworkReply::finished, this, [this, reply, body, sequence] {
        reply->deleteLater();
        m_segmentReply = nullptr;
        if (!m_running)
            return;
        m_next = sequence + 1;
        if (reply->error() != QNetworkReply::NoError || body->overflowed()) {
            m_gap = true;
            if (++m_failures >= MaxFailures) {
                fail(reply->errorString());
                return;
            }
        } else {
            m_failures = 0;
            const bool afterGap = std::exchange(m_gap, false);
            Q_EMIT this->segment(body->take(), afterGap);
        }
        fetchNext();
    });
}

void HlsReader::fail(const QString &why)
{
    if (!m_running)
        return;
    // Stopping first clears m_running, so a second failure in the same run emits nothing.
    stop();
    Q_EMIT finished(false, why);
}
