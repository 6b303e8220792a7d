/*
 * Serves a sample radio catalogue and its live streams over HTTP. handle() splits the path and
 * passes the request on: catalogue data goes out as JSON, a listen link leads to a stream address,
 * and streams and HLS segments are cut from recordings loaded once in the constructor. Both derive
 * their position from the wall clock, so listeners who join at different times hear the same
 * moment; Opus is the exception and starts at its beginning. The audio paths must check hasAudio()
 * before they use a loop.
 */
#include "catalogueserver.h"

#include <QDir>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTimer>

namespace {

QByteArray json(const QJsonValue &value)
{
    return value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                           : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
}

void sendJson(HttpConnection *connection, int status, const QJsonObject &body)
{
    connection->respond(status, "application/json; charset=utf-8", json(body));
}

// The caller picks the status separately from the success flag: a refused vote goes out as 200
// with success false.
void sendError(HttpConnection *connection, int status, const QString &message)
{
    sendJson(connection, status, QJsonObject{{QStringLiteral("success"), false}, {QStringLiteral("error"), message}});
}

// A form-encoded query value: "+" is a space, "%2B" a plus.
QString formValue(const QUrlQuery &query, const QString &key)
{
    // The plus signs are replaced while the value is still encoded, so a real plus survives:
    // "rock+%2B+roll" becomes "rock%20%2B%20roll" and then "rock + roll".
    QString encoded = query.queryItemValue(key, QUrl::FullyEncoded);
    return QUrl::fromPercentEncoding(encoded.replace(u'+', QStringLiteral("%20")).toUtf8());
}

std::optional<qint64> idFrom(const QString &text)
{
    bool ok = false;
    // Empty, non-numeric and overflowing text all give no id, which keeps them distinct from an id
    // of 0.
    const qint64 id = text.toLongLong(&ok);
    return ok ? std::optional<qint64>(id) : std::nullopt;
}

} // namespace

CatalogueServer::CatalogueServer(const QString &mediaDir, QObject *parent)
    : QObject(parent)
    , m_http([this](const HttpRequest &request, HttpConnection *connection) { handle(request, connection); })
{
    const QDir dir(mediaDir);
    // A loop that cannot be loaded is left out, so the list may be shorter than three; loopFor()
    // divides by its actual size.
    for (const char *name : {"loop128-a.mp3", "loop128-b.mp3", "loop128-c.mp3"}) {
        AudioLoop loop = AudioLoop::load(dir.filePath(QString::fromLatin1(name)), 128);
        if (!loop.isEmpty())
            m_loops128.append(loop);
    }
    m_loop64 = AudioLoop::load(dir.filePath(QStringLiteral("loop64.mp3")), 64);
    m_loopAac = AudioLoop::load(dir.filePath(QStringLiteral("loop-aac.aac")), 96);
    m_loopOpus = AudioLoop::load(dir.filePath(QStringLiteral("loop-opus.opus")), 64);
}

bool CatalogueServer::hasAudio() const
{
    // Guards loopFor(), where an empty list would mean a division by zero.
    return !m_loops128.isEmpty() && !m_loop64.isEmpty() && !m_loopAac.isEmpty() && !m_loopOpus.isEmpty();
}

const AudioLoop &CatalogueServer::loopFor(const SampleStation &station) const
{
    switch (station.stream) {
    case SampleStation::Stream::Hls:
    case SampleStation::Stream::Aac: return m_loopAac;
    case SampleStation::Stream::Opus: return m_loopOpus;
    // Stations are spread over the loops by id, so each keeps its recording: with three loops,
    // station 7 gets index 1, the second.
    default: return station.audioBitrate == 64 ? m_loop64 : m_loops128[station.id % m_loops128.size()];
    }
}

void CatalogueServer::handle(const HttpRequest &request, HttpConnection *connection)
{
    // Empty parts are dropped, so doubled or trailing slashes make no difference. At least three
    // parts are needed below so that something remains after "api/radio" is cut off.
    QStringList parts = request.path.split(u'/', Qt::SkipEmptyParts);
    if (parts.size() >= 3 && parts[0] == QLatin1String("api") && parts[1] == QLatin1String("radio")) {
        parts = parts.mid(2);
        if (parts.first() == QLatin1String("stations")) {
            handleStation(request, connection, parts.mid(1));
            return;
        }
        if (parts.size() == 1 && parts.first() == QLatin1String("countries")) {
            QJsonArray list;
            for (const auto &[name, count] : m_catalogue.countries())
                list.append(QJsonObject{{QStringLiteral("country"), name}, {QStringLiteral("count"), count}});
            sendJson(connection, 200, {{QStringLiteral("data"), list}});
            return;
        }
        if (parts.size() == 1 && parts.first() == QLatin1String("genres")) {
            QJsonArray list;
            for (const auto &[name, count] : m_catalogue.genres())
                list.append(QJsonObject{{QStringLiteral("name"), name}, {QStringLiteral("station_count"), count}});
            sendJson(connection, 200, {{QStringLiteral("data"), list}});
            return;
        }
        if (parts.size() == 2 && parts[0] == QLatin1String("artwork") && parts[1].endsWith(QLatin1String(".png"))) {
            // Cuts off ".png", so "12.png" asks for picture 12. A bad number, or one outside 0 to
            // 63, falls through to the 404 at the end.
            const auto index = idFrom(parts[1].chopped(4));
            if (index && *index >= 0 && *index < 64) {
                connection->respond(200, "image/png", SampleCatalogue::artworkPng(int(*index)));
                return;
            }
        }
    } else if (parts.size() == 2 && parts[0] == QLatin1String("listen")) {
        handleListen(parts[1], connection);
        return;
    } else if (parts.size() == 3 && parts[0] == QLatin1String("hls")) {
        handleHls(parts.mid(1), connection);
        return;
    } else if (parts.size() >= 2 && parts[0] == QLatin1String("stream")) {
        handleStream(request, parts.mid(1), connection);
        return;
    } else if (parts.size() == 2 && parts[0] == QLatin1String("radio")) {
        connection->respond(200, "text/plain; charset=utf-8", "Tavuro Radio station page: " + parts[1].toUtf8() + '\n');
        return;
    }
    sendError(connection, 404, QStringLiteral("Not found"));
}

void CatalogueServer::handleStation(const HttpRequest &request, HttpConnection *connection, const QStringList &parts)
{
    // Without an id this is the station list, whatever the request method.
    if (parts.isEmpty()) {
        CatalogueQuery q;
        q.search = formValue(request.query, QStringLiteral("search"));
        q.genre = formValue(request.query, QStringLiteral("genre"));
        q.country = formValue(request.query, QStringLiteral("country"));
        q.sort = formValue(request.query, QStringLiteral("sort"));
        // A missing or unreadable page becomes 0, which the reply reports as page 1. A limit that
        // is missing or not positive leaves the query's default in place.
        q.page = request.query.queryItemValue(QStringLiteral("page")).toInt();
        if (const int limit = request.query.queryItemValue(QStringLiteral("limit")).toInt(); limit > 0)
            q.limit = limit;
        int total = 0;
        QJsonArray list;
        for (const SampleStation *s : m_catalogue.query(q, &total))
            list.append(m_catalogue.toJson(*s, baseUrl()));
        sendJson(connection, 200,
                 {{QStringLiteral("data"), list}, {QStringLiteral("page"), std::max(q.page, 1)}, {QStringLiteral("total"), total}});
        return;
    }

    const auto id = idFrom(parts[0]);
    const SampleStation *station = id ? m_catalogue.find(*id) : nullptr;
    if (!station) {
        sendError(connection, 404, QStringLiteral("Station not found"));
        return;
    }
    // Empty when the path ends at the id. A known action with the wrong method drops to the final
    // 404.
    const QString action = parts.value(1);
    if (parts.size() == 1 && request.method == "GET") {
        sendJson(connection, 200, {{QStringLiteral("data"), m_catalogue.toJson(*station, baseUrl())}});
    } else if (action == QLatin1String("now-playing") && request.method == "GET") {
        const auto record = m_catalogue.nowPlaying(*station, m_clock(), baseUrl());
        // A station with nothing to report still answers 200, with null as its data.
        sendJson(connection, 200, {{QStringLiteral("data"), record ? QJsonValue(*record) : QJsonValue(QJsonValue::Null)}});
    } else if (action == QLatin1String("favicon") && request.method == "GET") {
        if (station->hasIcon)
            connection->respond(200, "image/png", SampleCatalogue::artworkPng(int(station->id % 64)),
                                {{"Cache-Control", "max-age=86400"}});
        else
            sendError(connection, 404, QStringLiteral("No icon"));
    } else if (action == QLatin1String("vote") && request.method == "POST") {
        // Votes are counted per peer; no value back means that this one was refused.
        if (const auto votes = m_catalogue.vote(station->id, request.peer))
            sendJson(connection, 200, {{QStringLiteral("success"), true},
                                       {QStringLiteral("data"), QJsonObject{{QStringLiteral("votes"), *votes}}}});
        else
            sendError(connection, 200, QStringLiteral("You have already voted for this station"));
    } else if (action == QLatin1String("click") && request.method == "POST") {
        m_catalogue.click(station->id);
        sendJson(connection, 200, {{QStringLiteral("success"), true}});
    } else {
        sendError(connection, 404, QStringLiteral("Not found"));
    }
}

void CatalogueServer::handleListen(const QString &what, HttpConnection *connection)
{
    // Splits at the first dot: "12.pls" gives id 12 and kind "pls", while "12" leaves the kind
    // empty and is redirected.
    const QString idText = what.section(u'.', 0, 0);
    const QString kind = what.section(u'.', 1);
    const auto id = idFrom(idText);
    const SampleStation *station = id ? m_catalogue.find(*id) : nullptr;
    if (!station) {
        sendError(connection, 404, QStringLiteral("Station not found"));
        return;
    }
    // The address ends in .mp3 for every station. That does no harm, since handleStream() reads
    // only the id before the dot and takes the format from the station.
    const QByteArray stream = (baseUrl() + QStringLiteral("/stream/") + idText + QStringLiteral(".mp3")).toUtf8();
    const QByteArray title = station->displayName().toUtf8();
    if (kind == QLatin1String("pls")) {
        connection->respond(200, "audio/x-scpls",
                            "[playlist]\nNumberOfEntries=1\nFile1=" + stream + "\nTitle1=" + title + "\nLength1=-1\nVersion=2\n");
    } else if (kind == QLatin1String("m3u")) {
        connection->respond(200, "audio/x-mpegurl", "#EXTM3U\n#EXTINF:-1," + title + '\n' + stream + '\n');
    } else {
        connection->respond(302, {}, {}, {{"Location", stream}});
    }
}

namespace {

// MP3 streams carry their titles to a listener that asks for them.
bool carriesTitles(const SampleStation &station)
{
    // Offline stations pass this test too, so callers have to rule them out themselves.
    return station.stream != SampleStation::Stream::Aac && station.stream != SampleStation::Stream::Opus
        && station.stream != SampleStation::Stream::Hls;
}

// Puts a metadata block after every IcyMetaInterval bytes of audio, as ICY
// servers do for a listener that asks with "Icy-MetaData: 1": one length
// byte (in 16-byte units), then "StreamTitle='...';" padded with zeros. An
// unchanged title is sent as an empty block.
class IcyWriter
{
public:
    // Slices arrive in sizes unrelated to the interval, so the count of audio bytes since the last
    // block carries over between calls. The metadata itself is not counted.
    QByteArray interleave(const QByteArray &audio, const QString &title)
    {
        QByteArray out;
        qsizetype at = 0;
        while (at < audio.size()) {
            // Takes the audio up to the next block, or what is left if that is less.
            const qsizetype n = std::min<qsizetype>(CatalogueServer::IcyMetaInterval - m_count, audio.size() - at);
            out += audio.mid(at, n);
            at += n;
            m_count += int(n);
            if (m_count == CatalogueServer::IcyMetaInterval) {
                out += block(title);
                m_count = 0;
            }
        }
        return out;
    }

private:
    QByteArray block(const QString &title)
    {
        // The length byte 0 alone is the empty block. A title that is empty from the start counts
        // as unchanged too.
        if (title == m_sent)
            return QByteArray(1, '\0');
        m_sent = title;
        // The cap keeps the length within its one byte: 4000 plus 15 bytes of wrapping is 4015, or
        // 251 units.
        QByteArray text = "StreamTitle='" + title.toUtf8().left(4000) + "';";
        // Rounds up to whole units: the title "Song" makes 19 bytes, so 2 units and 13 zeros of
        // padding.
        const qsizetype units = (text.size() + 15) / 16;
        text.append(QByteArray(units * 16 - text.size(), '\0'));
        return char(units) + text;
    }

    int m_count = 0;
    QString m_sent;
};

} // namespace

void CatalogueServer::handleStream(const HttpRequest &request, const QStringList &parts,
                                   HttpConnection *connection)
{
    const auto id = idFrom(parts[0].section(u'.', 0, 0));
    const SampleStation *station = id ? m_catalogue.find(*id) : nullptr;
    // Offline stations are refused here, before loopFor() would give them an MP3 loop by default.
    if (!station || parts.size() > 1 || station->stream == SampleStation::Stream::Offline || !hasAudio()) {
        connection->respond(404, "text/plain", "Stream not available\n");
        return;
    }
    streamTo(connection, *station, carriesTitles(*station) && request.headers.value("icy-metadata").trimmed() == "1");
}

// A live HLS station: a master playlist naming one variant, whose media
// playlist is a window of the last three segments of about two seconds, each a
// run of AAC frames of the endless loop, numbered by the clock.
void CatalogueServer::handleHls(const QStringList &parts, HttpConnection *connection)
{
    const auto id = idFrom(parts[0]);
    const SampleStation *station = id ? m_catalogue.find(*id) : nullptr;
    if (!station || station->stream != SampleStation::Stream::Hls || !hasAudio()) {
        sendError(connection, 404, QStringLiteral("Not found"));
        return;
    }
    const AudioLoop &loop = m_loopAac;
    constexpr int FramesPerSegment = 86; // 1024 samples a frame at 44.1 kHz: just under 2 s
    // 86 * 1024 / 44100 is about 1.997 seconds, which stays within the announced target duration
    // of 2.
    constexpr double SegmentSeconds = FramesPerSegment * 1024 / 44100.0;
    const QString &file = parts[1];
    const QByteArray playlistType = "application/vnd.apple.mpegurl";
    if (file == QLatin1String("master.m3u8")) {
        connection->respond(200, playlistType,
                            "#EXTM3U\n#EXT-X-STREAM-INF:BANDWIDTH=100000,CODECS=\"mp4a.40.2\"\nlive.m3u8\n",
                            {{"Cache-Control", "no-cache"}});
    } else if (file == QLatin1String("live.m3u8")) {
        // The number of whole segments since the epoch, so the numbering continues across a
        // restart. The window ends before the current one: at 1000 the list holds 997, 998 and
        // 999.
        const qint64 now = qint64(QDateTime::currentMSecsSinceEpoch() / 1000.0 / SegmentSeconds);
        QByteArray list = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:2\n#EXT-X-MEDIA-SEQUENCE:"
                + QByteArray::number(now - 3) + '\n';
        for (qint64 n = now - 3; n < now; ++n)
            list += "#EXTINF:" + QByteArray::number(SegmentSeconds, 'f', 3) + ",\nseg-" + QByteArray::number(n) + ".aac\n";
        connection->respond(200, playlistType, list, {{"Cache-Control", "no-cache"}});
    } else if (file.startsWith(QLatin1String("seg-")) && file.endsWith(QLatin1String(".aac"))) {
        // Strips "seg-" and ".aac", leaving the number.
        const qint64 n = file.mid(4).chopped(4).toLongLong();
        const QList<qint64> &starts = loop.frameStarts();
        const qint64 frames = starts.size();
        QByteArray segment;
        for (qint64 f = n * FramesPerSegment; f < (n + 1) * FramesPerSegment; ++f) {
            // The remainder of a negative number is negative in C++, so the count is added and
            // reduced again: with 100 frames, -86 becomes 14.
            const qint64 i = ((f % frames) + frames) % frames;
            // A frame ends where the next begins, and the last one at the end of the loop.
            const qint64 end = i + 1 < frames ? starts[i + 1] : loop.size();
            segment += loop.slice(starts[i], end - starts[i]);
        }
        connection->respond(200, "audio/aac", segment);
    } else {
        sendError(connection, 404, QStringLiteral("Not found"));
    }
}

QString CatalogueServer::streamTitleOf(qint64 id) const
{
    const SampleStation *station = m_catalogue.find(id);
    // An empty title stands for an unknown station, an offline one, or a format without titles.
    // Otherwise it is computed as for the stream itself, so the two agree at any moment.
    return station && station->stream != SampleStation::Stream::Offline && carriesTitles(*station)
        ? SampleCatalogue::streamTitle(*station, m_clock(), m_titlePeriod)
        : QString();
}

// Callers must have checked hasAudio(), as loopFor() needs loaded recordings.
void CatalogueServer::streamTo(HttpConnection *connection, const SampleStation &station, bool icy)
{
    const AudioLoop &loop = loopFor(station);
    const QByteArray type = station.stream == SampleStation::Stream::Aac ? "audio/aac"
            : station.stream == SampleStation::Stream::Opus                ? "audio/ogg"
                                                                             : "audio/mpeg";
    HttpHeaders headers{{"Content-Type", type},
                        {"Cache-Control", "no-cache, no-store"},
                        {"icy-name", station.displayName().toUtf8()},
                        {"icy-br", QByteArray::number(station.audioBitrate)}};
    // The listener counts audio bytes to find the blocks, so this must be the same interval
    // IcyWriter uses.
    if (icy)
        headers.append({"icy-metaint", QByteArray::number(IcyMetaInterval)});
    connection->beginStream(200, headers);
    // The title as of each block, from the server's clock.
    std::shared_ptr<IcyWriter> titles = icy ? std::make_shared<IcyWriter>() : nullptr;
    // The station is captured by copy because the lambda outlives this call inside the timer's
    // connection.
    auto title = [this, station] { return SampleCatalogue::streamTitle(station, m_clock(), m_titlePeriod); };

    // Like a live station: every listener hears the same moment, and a new one
    // gets a second of audio at once so that playback can start quickly.
    const int rate = loop.bytesPerSecond();
    // An Ogg stream is heard from its headers on, so from the loop's start.
    const qint64 liveOffset = station.stream == SampleStation::Stream::Opus
            ? 0
            : loop.frameStart((QDateTime::currentMSecsSinceEpoch() * rate / 1000) - rate);
    // Owned by the connection, so the timer and its pump end when the listener goes.
    auto *timer = new QTimer(connection);
    // A monotonic clock paces the sending, so setting the system time neither stalls nor floods a
    // listener.
    auto clock = std::make_shared<QElapsedTimer>();
    clock->start();
    // Shared because connect() stores its own copy of the pump while the first run below uses this
    // one; both must advance the same count.
    auto sent = std::make_shared<qint64>(0);
    auto pump = [connection, loop, rate, liveOffset, clock, sent, titles, title] {
        // The total owed so far, including the first second in advance: at 16000 bytes a second
        // that is 16000 at once and 17600 after 100 ms, so the second run sends 1600.
        const qint64 due = rate + clock->elapsed() * rate / 1000;
        if (due <= *sent)
            return;
        // The writer is skipped along with the audio, so its count covers only bytes really sent
        // and the title blocks stay where the listener expects them.
        if (connection->bytesQueued() > 2 * rate) {
            *sent = due; // a listener that cannot keep up misses audio, as on air
            return;
        }
        QByteArray audio = loop.slice(liveOffset + *sent, due - *sent);
        if (titles)
            audio = titles->interleave(audio, title());
        if (!connection->write(audio))
            connection->close();
        *sent = due;
    };
    connect(timer, &QTimer::timeout, connection, pump);
    timer->start(100);
    // Runs once right away, so the first second of audio does not wait for the timer.
    pump();
}
