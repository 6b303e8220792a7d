/*
 * Builds an invented station list and answers lookups, filtered pages, counts, votes and
 * now-playing records from it. Each station's fields come from its index through a fixed bit
 * mixer, so the same count gives the same catalogue on every run. Tracks are worked out from the
 * clock and the station id instead of being stored. Votes and clicks change the stations in place,
 * and find() and query() hand out pointers into the list, which hold only while the list is
 * neither replaced nor resized.
 */
#include "samplecatalogue.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QJsonArray>
#include <QMap>

#include <algorithm>

namespace {

// Invented place-like names; several need the slug's letter rules.
const char *const BaseNames[] = {
    "Čakovec",
    "Đurđevac",
    "Šibenik Val",
    "Žuta Kuća",
    "Ćićarija",
    "Kruševac",
    "Zagorje",
    "Dalmacija",
    "Jadran",
    "Posavina",
    "Podravina",
    "Slavonija",
    "Istra",
    "Kvarner",
    "Lika",
    "Međimurje",
    "Sunčani Sat",
    "Noćna Straža",
    "Grüne Welle",
    "Nordlicht",
    "Costa Azul",
    "Aurora",
    "Meridian",
    "Lighthouse",
    "Радио Сунце",
    "Морава",
    "Ραδιόφωνο Ήλιος",
    "ラジオ海",
    "راديو النور",
    "Río Verde",
    "Żółw",
    "Łąka",
    "Blue Harbour",
    "Night Owl",
    "Copper Kettle",
    "Paper Moon",
    "Silver Lining",
    "Tidewater",
    "Old Mill",
    "Red Fox",
};

const char *const Suffixes[] = {"FM", "101,5 FM", "Radio", "Classic", "Jazz", "Nights", "Live"};

const char *const Genres[]
    = {"pop", "rock", "jazz", "classical", "news", "folk", "electronic", "talk", "blues", "ambient"};

// Name, code and language are kept in one row so that a station's fields agree with each other.
const struct
{
    const char *name;
    const char *code;
    const char *language;
} Countries[] = {
    {"Croatia", "HR", "croatian"},
    {"Serbia", "RS", "serbian"},
    {"Slovenia", "SI", "slovenian"},
    {"Germany", "DE", "german"},
    {"Japan", "JP", "japanese"},
    {"Greece", "GR", "greek"},
    {"Egypt", "EG", "arabic"},
    {"Spain", "ES", "spanish"},
    {"Poland", "PL", "polish"},
    {"Canada", "CA", "english"},
    {"Bosnia and Herzegovina", "BA", "bosnian"},
};

// The position in this table is also the artwork index, so reordering rows changes which picture a
// track gets.
const struct
{
    const char *artist;
    const char *title;
} Tracks[] = {
    {"Mila Horvat", "Summer on the Quay"},
    {"The Lanterns", "Paper Boats"},
    {"Ivo Kralj", "Đurđica"},
    {"Nora Šimić", "Večer na moru"},
    {"Blue Atlas", "Northbound"},
    {"Kestrel", "Glass Fields"},
    {"Ana Perić", "Kiša"},
    {"Orchestra Nova", "Serenade No. 3"},
    {"Dario Žic", "Ulice"},
    {"Hoshi", "海の歌"},
    {"Marta & The Tides", "Low Sun"},
    {"Velvet Ember", "Static Hearts"},
};

// Untidy on purpose, with stray spaces, empty pieces and trailing commas. With pop and rock, the
// third shape gives " pop , rock,, ", which tagList() reads as two tags.
const char *const TagShapes[] = {"%1, %2", "%1", " %1 , %2,, ", "%1,%2,%3", "%1, ", ""};

// Spreads nearby inputs over the whole 32-bit result. The multiplication is meant to wrap, which
// is well defined for unsigned types.
quint32 mix(quint64 x)
{
    x ^= x >> 33;
    x *= 0xff51afd7ed558ccdULL;
    x ^= x >> 33;
    return quint32(x);
}

// Writes an explicit JSON null where other optional fields leave their key out.
QJsonValue orNull(const std::optional<QString> &text)
{
    return text ? QJsonValue(*text) : QJsonValue(QJsonValue::Null);
}

} // namespace

// Missing tags give an empty list. Repeated tags are kept, so code that counts stations must
// remove duplicates itself.
QStringList SampleStation::tagList() const
{
    QStringList result;
    for (const QString &piece : tags.value_or(QString()).split(u','))
        if (!piece.trimmed().isEmpty())
            result.append(piece.trimmed());
    return result;
}

SampleCatalogue::SampleCatalogue(int count)
{
    const int baseCount = int(std::size(BaseNames));
    const int suffixCount = int(std::size(Suffixes));
    for (int i = 0; i < count; ++i) {
        // mix(0) is 0, so the index is shifted by one to give the first station mixed bits too.
        // The fields below use different shifts of r so that they vary mostly apart from each
        // other.
        const quint32 r = mix(quint64(i) + 1);
        SampleStation s;
        s.id = 1000 + i;
        const QString base = QString::fromUtf8(BaseNames[i % baseCount]);
        // The first round over the names gives "Radio Čakovec" at index 0. With 40 names, index 40
        // starts the next round with suffix 1 and gives "Čakovec 101,5 FM".
        s.name = i < baseCount ? QStringLiteral("Radio ") + base
                               : base + QLatin1Char(' ') + QString::fromUtf8(Suffixes[(i / baseCount) % suffixCount]);
        // Past every pairing of a name and a suffix, a number keeps names apart.
        if (i >= baseCount * (suffixCount + 1))
            s.name = *s.name + QStringLiteral(" %1").arg(i / (baseCount * (suffixCount + 1)) + 1);
        // About one station in five takes value 0. The index rules below override this, and the
        // later rule wins: index 745 matches both the Pls and the M3u rule and ends as M3u.
        s.stream = SampleStation::Stream(r % 5 == 0 ? 0 : 1);
        if (i % 37 == 5)
            s.stream = SampleStation::Stream::Pls;
        if (i % 41 == 7)
            s.stream = SampleStation::Stream::M3u;
        if (i % 53 == 11)
            s.stream = SampleStation::Stream::Offline;
        // The rate of the audio itself, kept apart from the advertised bitrate below, which may be
        // missing or 0.
        s.audioBitrate = (r >> 3) % 4 == 0 ? 64 : 128;
        switch ((r >> 5) % 8) {
        case 0:
            s.bitrate = std::nullopt;
            break;
        case 1:
            s.bitrate = 0;
            break;
        default:
            s.bitrate = s.audioBitrate;
        }
        // About one station in ten has no country. Code and language are set only in here, so
        // neither appears without a country.
        if ((r >> 8) % 10 != 0) {
            const auto &c = Countries[(r >> 12) % std::size(Countries)];
            s.country = QString::fromUtf8(c.name);
            s.countrycode = QString::fromLatin1(c.code);
            if ((r >> 9) % 3 != 0)
                s.language = QString::fromLatin1(c.language);
        }
        // About one in eight keeps tags unset, which leaves the JSON key out, unlike an empty tag
        // text, which is sent. Shapes without %2 or %3 just ignore those replacements.
        if ((r >> 16) % 8 != 0) {
            const int g = int(std::size(Genres));
            s.tags = QString::fromLatin1(TagShapes[(r >> 19) % std::size(TagShapes)])
                         .replace(QLatin1String("%1"), QLatin1String(Genres[(r >> 22) % g]))
                         .replace(QLatin1String("%2"), QLatin1String(Genres[(r >> 25) % g]))
                         .replace(QLatin1String("%3"), QLatin1String(Genres[(r >> 28) % g]));
        }
        if ((r >> 11) % 3 == 0)
            s.description = QStringLiteral("Invented station for development and tests.");
        s.hasIcon = (r >> 14) % 6 != 0;
        s.lastcheckok = s.stream != SampleStation::Stream::Offline;
        s.votes = (r >> 4) % 5000;
        s.clickcount = (r >> 7) % 20000;
        // Kinds 0 to 3 have a track record and differ in how artwork is given, 4 has stream facts
        // only, and 5 has no record at all.
        s.nowPlayingKind = int((r >> 20) % 6);
        m_stations.append(s);
    }

    // A few stations with the edge cases a client must cope with.
    auto &unnamed = m_stations[13];
    // toJson() leaves out the name key for this station.
    unnamed.name = std::nullopt;
    // Markup that a client must show as plain text.
    m_stations[21].name = QStringLiteral("<b>Bold</b> & <img src=x> Radio");
    // No letter or digit is left to build a slug from.
    m_stations[34].name = QStringLiteral("!!!");
    // Sixty letters with no space, so there is nowhere to break the line.
    m_stations[55].name = QString(60, u'a');
    m_stations[89].name
        = QStringLiteral("A very long station name that goes on and on so that rows must elide it gracefully");
    // One station of each other format real stations use.
    m_stations[6].stream = SampleStation::Stream::Hls;
    m_stations[6].name = QStringLiteral("Radio HLS Live");
    m_stations[8].stream = SampleStation::Stream::Aac;
    m_stations[8].name = QStringLiteral("Radio AAC");
    m_stations[9].stream = SampleStation::Stream::Opus;
    m_stations[9].name = QStringLiteral("Radio Opus");
    // A copy and not a reference, because the append below may move the list's storage.
    SampleStation big = m_stations[99];
    // A client that reads ids as doubles would get 9007199254740992 and ask for a station that
    // does not exist.
    big.id = 9007199254740993LL; // beyond 2^53: the id must keep every digit
    big.name = QStringLiteral("Radio Big Number");
    m_stations.append(big);
}

// Scans the list and returns null for an unknown id.
const SampleStation *SampleCatalogue::find(qint64 id) const
{
    for (const SampleStation &s : m_stations)
        if (s.id == id)
            return &s;
    return nullptr;
}

QList<const SampleStation *> SampleCatalogue::query(const CatalogueQuery &q, int *total) const
{
    QList<const SampleStation *> matches;
    for (const SampleStation &s : m_stations) {
        // The filters add up: a station must pass each one that is set. Search matches part of the
        // display name in either case, genre must equal a whole tag in either case, and country
        // must match exactly, so stations without a country drop out.
        if (!q.search.isEmpty() && !s.displayName().contains(q.search.trimmed(), Qt::CaseInsensitive))
            continue;
        if (!q.genre.isEmpty() && !s.tagList().contains(q.genre, Qt::CaseInsensitive))
            continue;
        if (!q.country.isEmpty() && s.country != q.country)
            continue;
        matches.append(&s);
    }
    // Stable sorting keeps ties in catalogue order, so pages fetched one after another neither
    // repeat nor skip a station while the counts stand still. An unknown sort key leaves catalogue
    // order.
    if (q.sort == QLatin1String("clickcount"))
        std::stable_sort(
            matches.begin(), matches.end(), [](auto *a, auto *b) { return a->clickcount > b->clickcount; });
    else if (q.sort == QLatin1String("votes"))
        std::stable_sort(matches.begin(), matches.end(), [](auto *a, auto *b) { return a->votes > b->votes; });
    else if (q.sort == QLatin1String("name"))
        std::stable_sort(matches.begin(), matches.end(),
            [](auto *a, auto *b) { return a->displayName().compare(b->displayName(), Qt::CaseInsensitive) < 0; });
    // Counts the matches before paging, so a caller can work out the number of pages.
    if (total)
        *total = int(matches.size());
    const int limit = std::clamp(q.limit, 1, 100);
    // Page 3 with limit 20 starts at 40; page 0 counts as page 1. The cast comes before the
    // multiplication so that a huge page number cannot overflow int, and a start past the end
    // gives an empty list.
    const qsizetype from = qsizetype(std::max(q.page, 1) - 1) * limit;
    return matches.mid(from, limit);
}

// Varies the form of the record from station to station, with keys missing, null or of another
// type, so that clients meet each form. baseUrl is put in front of the stream links as it stands.
QJsonObject SampleCatalogue::toJson(const SampleStation &s, const QString &baseUrl) const
{
    const QString id = QString::number(s.id);
    const QString direct = baseUrl + QStringLiteral("/stream/") + id + QStringLiteral(".mp3");
    QJsonObject o;
    o.insert(QStringLiteral("id"), s.id);
    if (s.name)
        o.insert(QStringLiteral("name"), *s.name);
    switch (s.stream) {
    case SampleStation::Stream::Direct:
        o.insert(QStringLiteral("url"), direct);
        break;
    case SampleStation::Stream::Resolved:
        o.insert(QStringLiteral("url"), baseUrl + QStringLiteral("/listen/") + id);
        o.insert(QStringLiteral("url_resolved"), direct);
        break;
    case SampleStation::Stream::Pls:
        o.insert(QStringLiteral("url"), baseUrl + QStringLiteral("/listen/") + id + QStringLiteral(".pls"));
        break;
    case SampleStation::Stream::M3u:
        o.insert(QStringLiteral("url"), baseUrl + QStringLiteral("/listen/") + id + QStringLiteral(".m3u"));
        // An explicit null, where the Pls case above leaves the key out.
        o.insert(QStringLiteral("url_resolved"), QJsonValue::Null);
        break;
    case SampleStation::Stream::Offline:
        o.insert(QStringLiteral("url"), baseUrl + QStringLiteral("/stream/") + id + QStringLiteral("/offline"));
        break;
    case SampleStation::Stream::Hls:
        o.insert(QStringLiteral("url"), baseUrl + QStringLiteral("/hls/") + id + QStringLiteral("/master.m3u8"));
        break;
    case SampleStation::Stream::Aac:
        o.insert(QStringLiteral("url"), baseUrl + QStringLiteral("/stream/") + id + QStringLiteral(".aac"));
        break;
    case SampleStation::Stream::Opus:
        o.insert(QStringLiteral("url"), baseUrl + QStringLiteral("/stream/") + id + QStringLiteral(".opus"));
        break;
    }
    // Without an icon, an even id such as 1004 sends an empty text and an odd one sends no key.
    if (s.hasIcon)
        o.insert(
            QStringLiteral("favicon"), QStringLiteral("https://stations.example/icons/") + id + QStringLiteral(".png"));
    else if (s.id % 2 == 0)
        o.insert(QStringLiteral("favicon"), QString());
    o.insert(QStringLiteral("country"), orNull(s.country));
    if (s.countrycode)
        o.insert(QStringLiteral("countrycode"), *s.countrycode);
    if (s.language)
        o.insert(QStringLiteral("language"), *s.language);
    if (s.tags)
        o.insert(QStringLiteral("tags"), *s.tags);
    if (s.description)
        o.insert(QStringLiteral("description"), *s.description);
    if (s.bitrate)
        o.insert(QStringLiteral("bitrate"), *s.bitrate);
    o.insert(QStringLiteral("codec"), QStringLiteral("MP3"));
    // Flags come as numbers for some ids and as booleans for others. Id 1002 is even and divisible
    // by 3, so it sends numbers for both hls and lastcheckok.
    o.insert(QStringLiteral("hls"), s.id % 3 == 0 ? QJsonValue(0) : QJsonValue(false));
    o.insert(
        QStringLiteral("lastcheckok"), s.id % 2 == 0 ? QJsonValue(s.lastcheckok ? 1 : 0) : QJsonValue(s.lastcheckok));
    o.insert(QStringLiteral("stream_type"), QStringLiteral("icecast"));
    o.insert(QStringLiteral("votes"), s.votes);
    o.insert(QStringLiteral("clickcount"), s.clickcount);
    o.insert(QStringLiteral("homepage"), QStringLiteral("https://stations.example/") + id); // not read by clients
    return o;
}

QList<QPair<QString, int>> SampleCatalogue::countries() const
{
    // QMap keeps its keys sorted, so the result comes out in name order. Stations without a
    // country are not counted.
    QMap<QString, int> counts;
    for (const SampleStation &s : m_stations)
        if (s.country)
            ++counts[*s.country];
    QList<QPair<QString, int>> result;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        result.append({it.key(), it.value()});
    return result;
}

QList<QPair<QString, int>> SampleCatalogue::genres() const
{
    QMap<QString, int> counts;
    for (const SampleStation &s : m_stations) {
        const QStringList tags = s.tagList();
        // The set counts a station once per tag, even when the same genre was drawn twice, as in
        // "pop, pop".
        for (const QString &tag : QSet<QString>(tags.begin(), tags.end()))
            ++counts[tag];
    }
    QList<QPair<QString, int>> result;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        result.append({it.key(), it.value()});
    // Most used first; ties stay in the name order that the map gave them.
    std::stable_sort(result.begin(), result.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    return result;
}

// Allows one vote per client address and station and returns the new total. A repeated vote and an
// unknown id both give nullopt, so a caller that must tell them apart has to look up the id first.
std::optional<qint64> SampleCatalogue::vote(qint64 id, const QHostAddress &client)
{
    for (SampleStation &s : m_stations) {
        if (s.id != id)
            continue;
        const QPair<QString, qint64> key{client.toString(), id};
        if (m_votes.contains(key))
            return std::nullopt;
        m_votes.insert(key);
        return ++s.votes;
    }
    return std::nullopt;
}

// Counts each call without a limit per client and ignores an unknown id.
void SampleCatalogue::click(qint64 id)
{
    for (SampleStation &s : m_stations)
        if (s.id == id)
            ++s.clickcount;
}

QString SampleCatalogue::streamTitle(const SampleStation &s, const QDateTime &now, int period)
{
    // Kinds 4 and 5 have no track record to agree with, so their title follows the given period.
    // The others change by the minute, in step with nowPlaying().
    const bool own = s.nowPlayingKind >= 4;
    // At 125 seconds a period of 20 gives slot 6, while the minute rule gives slot 2. The lower
    // bound of 1 prevents a division by zero.
    const quint64 slot = quint64(now.toSecsSinceEpoch() / (own ? std::max(1, period) : 60));
    // Without the factor, a station would play next what the station with the following id plays
    // now.
    const int track = int(mix(slot * 7919 + quint64(s.id)) % std::size(Tracks));
    return QString::fromUtf8(Tracks[track].artist) + QStringLiteral(" - ") + QString::fromUtf8(Tracks[track].title);
}

std::optional<QJsonObject> SampleCatalogue::nowPlaying(
    const SampleStation &s, const QDateTime &now, const QString &baseUrl) const
{
    // No record at all, unlike kind 4 below, which returns one without a track.
    if (s.nowPlayingKind == 5)
        return std::nullopt;
    QJsonObject o;
    o.insert(QStringLiteral("icy_name"), s.displayName());
    o.insert(QStringLiteral("bitrate"), s.audioBitrate);
    o.insert(QStringLiteral("content_type"), QStringLiteral("audio/mpeg"));
    if (s.nowPlayingKind == 4)
        return o;
    // A new track every minute, different per station.
    const quint64 minute = quint64(now.toSecsSinceEpoch() / 60);
    // Must stay the same formula as in streamTitle(), or the record and the title in the stream
    // would name different tracks.
    const int track = int(mix(minute * 7919 + quint64(s.id)) % std::size(Tracks));
    o.insert(QStringLiteral("track"), QString::fromUtf8(Tracks[track].title));
    o.insert(QStringLiteral("artist"), QString::fromUtf8(Tracks[track].artist));
    o.insert(QStringLiteral("album"), QStringLiteral("Live at the Studio"));
    const QString path = QStringLiteral("/api/radio/artwork/%1.png").arg(track);
    // The same picture is given as a full URL, as a path on this server or inline as a data URI.
    // Kind 3 has a track but no artwork.
    switch (s.nowPlayingKind) {
    case 0:
        o.insert(QStringLiteral("artwork"), baseUrl + path);
        break;
    case 1:
        o.insert(QStringLiteral("artwork"), path);
        break;
    case 2:
        o.insert(QStringLiteral("artwork"),
            QStringLiteral("data:image/png;base64,") + QString::fromLatin1(artworkPng(track).toBase64()));
        break;
    default:
        break;
    }
    return o;
}

// Depends on the index alone, so the inline picture and one made later for the same track are
// identical.
QByteArray SampleCatalogue::artworkPng(int index)
{
    // A simple two-colour pattern, different for each index.
    QImage image(96, 96, QImage::Format_RGB32);
    // Steps the hue by 47 degrees and wraps at 360: index 8 gives 376, so hue 16.
    const QColor a = QColor::fromHsv((index * 47) % 360, 170, 200);
    const QColor b = a.darker(180);
    // Draws a chequerboard with cells 12 pixels high and 8 to 15 wide. For index 3 they are 11
    // wide, so pixel (0, 0) gets b and (11, 0) gets a.
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, ((x / (8 + index % 8)) + (y / 12)) % 2 ? a : b);
    QByteArray png;
    // QBuffer writes straight into png, which holds the encoded image once save() returns.
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return png;
}
