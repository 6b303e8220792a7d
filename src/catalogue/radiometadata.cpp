/*
 * Produces now-playing records from two sources, the catalogue's JSON and the title text carried
 * in a stream, and picks the line to display. JSON members are checked strictly for type, whereas
 * stream text is cleaned, limited in length and split. Both paths take the station id from the
 * caller.
 */
#include "radiometadata.h"

#include "core/logtext.h"
#include "cataloguelog.h"
#include "jsonfields.h"

using namespace JsonFields;

namespace {

QString orNull(const std::optional<QString> &text)
{
    return text.value_or(QStringLiteral("null"));
}

bool hasText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

} // namespace

RadioMetadata RadioMetadata::fromJson(const QJsonObject &object, qint64 stationId)
{
    RadioMetadata m;
    m.stationId = stationId;
    m.title = optionalText(object, QStringLiteral("track"));
    // Falls back only when "track" is missing or null; an empty track is kept.
    if (!m.title)
        m.title = optionalText(object, QStringLiteral("title"));
    m.artwork = optionalText(object, QStringLiteral("artwork"));

    const QString artworkShown = m.artwork ? m.artwork->left(50) + QStringLiteral("...") : QStringLiteral("null");
    // Logged before the strict read of the artist. textForm accepts any type here, so a record
    // rejected for its artist still shows the offending value in the log.
    qCInfo(lcCatalogue).noquote() << QStringLiteral("[RadioMetadata] Parsing: track=") + LogText::brief(orNull(m.title))
            + QStringLiteral(", artist=")
            + LogText::brief(textForm(object, QStringLiteral("artist")).value_or(QStringLiteral("null")))
            + QStringLiteral(", artwork=") + artworkShown;

    m.artist = optionalText(object, QStringLiteral("artist"));
    // Read for their type only: a record with a malformed one is rejected.
    for (const char *checked : {"album", "genre", "content_type"})
        (void)optionalText(object, QString::fromLatin1(checked));
    m.icyName = optionalText(object, QStringLiteral("icy_name"));
    for (const char *checked : {"icy_description", "icy_url"})
        (void)optionalText(object, QString::fromLatin1(checked));
    return m;
}

std::optional<RadioMetadata> RadioMetadata::fromStreamTitle(const QString &raw, qint64 stationId)
{
    // Control characters (line breaks among them) become spaces, runs of
    // spaces one: the text is shown on one line and read out as it is.
    QString text;
    text.reserve(std::min<qsizetype>(raw.size(), StreamTitleLimit * 2));
    for (const QChar c : raw) {
        // Stops once 401 code units are collected, which bounds the text kept from a huge input
        // while leaving more than the final 200.
        if (text.size() > StreamTitleLimit * 2)
            break;
        const bool space = c.isSpace() || c.category() == QChar::Other_Control || c.category() == QChar::Other_Format;
        if (space) {
            // Skips leading spaces and lets only the first of a run through.
            if (!text.isEmpty() && !text.endsWith(QLatin1Char(' ')))
                text += QLatin1Char(' ');
        } else {
            text += c;
        }
    }
    text = text.trimmed();
    if (text.size() > StreamTitleLimit) {
        text.truncate(StreamTitleLimit);
        // The cut can fall inside a surrogate pair; the orphaned first half is dropped. Trimming
        // again removes a space the cut left at the end.
        if (text.back().isHighSurrogate())
            text.chop(1);
        text = text.trimmed();
    }
    if (text.isEmpty())
        return std::nullopt;
    RadioMetadata m;
    m.stationId = stationId;
    const qsizetype dash = text.indexOf(QStringLiteral(" - "));
    // "A - B" has its dash at 1 and 1 + 3 < 5, so it splits into "A" and "B"; "A - B - C" gives
    // the title "B - C". Text without the separator becomes the title as a whole and the artist
    // stays unset.
    if (dash > 0 && dash + 3 < text.size()) {
        m.artist = text.left(dash).trimmed();
        m.title = text.mid(dash + 3).trimmed();
    } else {
        m.title = text;
    }
    return m;
}

// An artist without a title is not shown: the station's icyName, if it has text, is used instead.
QString RadioMetadata::nowPlayingText() const
{
    if (hasText(artist) && hasText(title))
        return *artist + QStringLiteral(" - ") + *title;
    if (hasText(title))
        return *title;
    if (hasText(icyName))
        return *icyName;
    return QStringLiteral("No metadata available");
}

QString RadioMetadata::toString() const
{
    return QStringLiteral("RadioMetadata(stationId: %1, nowPlaying: %2)").arg(stationId).arg(nowPlayingText());
}
