/*
 * Converts a station between its JSON record and its fields, and derives the tag list, the slug
 * and the share link from them. Reading is strict except for the two flags, and an exception from
 * any member rejects the station as a whole. Writing uses the same member names, so fromJson can
 * read what toJson produced.
 */
#include "radiostation.h"

#include "jsonfields.h"
#include "jsonwriter.h"

#include <QRegularExpression>

using namespace JsonFields;

RadioStation RadioStation::fromJson(const QJsonObject &object)
{
    const std::optional<qint64> id = optionalInteger(object, QStringLiteral("id"));
    // The id is the one member that must be present; the others have a default or stay unset.
    if (!id)
        throw JsonParseError(QStringLiteral("station has no integer \"id\""));

    RadioStation s;
    s.stationId = *id;
    // The default covers a missing or null name, not an empty one.
    s.stationName = optionalText(object, QStringLiteral("name")).value_or(QStringLiteral("Unknown Station"));
    s.url = optionalText(object, QStringLiteral("url")).value_or(QString());
    s.urlResolved = optionalText(object, QStringLiteral("url_resolved"));
    s.favicon = optionalText(object, QStringLiteral("favicon"));
    s.country = sharedText(object, QStringLiteral("country"));
    s.countrycode = sharedText(object, QStringLiteral("countrycode"));
    s.language = sharedText(object, QStringLiteral("language"));
    s.tags = optionalText(object, QStringLiteral("tags"));
    s.description = optionalText(object, QStringLiteral("description"));
    s.bitrate = optionalInteger(object, QStringLiteral("bitrate"));
    s.codec = sharedText(object, QStringLiteral("codec"));
    // The flags accept true or 1, and anything else counts as false without an error.
    s.hls = looseBool(object, QStringLiteral("hls"));
    s.lastcheckok = looseBool(object, QStringLiteral("lastcheckok"));
    s.streamType = sharedText(object, QStringLiteral("stream_type"));
    // Absent counters become 0, while an absent bitrate stays unset and is written back as null. A
    // count sent as text, such as "12", throws.
    s.votes = optionalInteger(object, QStringLiteral("votes")).value_or(0);
    s.clickcount = optionalInteger(object, QStringLiteral("clickcount")).value_or(0);
    return s;
}

// Defaults are written as real values: a station read without a url is saved with an empty one.
QByteArray RadioStation::toJson() const
{
    JsonWriter w;
    w.member("id", stationId);
    w.member("name", stationName);
    w.member("url", url);
    w.member("url_resolved", urlResolved);
    w.member("favicon", favicon);
    w.member("country", country);
    w.member("countrycode", countrycode);
    w.member("language", language);
    w.member("tags", tags);
    w.member("description", description);
    w.member("bitrate", bitrate);
    w.member("codec", codec);
    w.member("hls", hls);
    w.member("lastcheckok", lastcheckok);
    w.member("stream_type", streamType);
    w.member("votes", votes);
    w.member("clickcount", clickcount);
    return w.finish();
}

QStringList RadioStation::tagList() const
{
    QStringList result;
    if (!tags)
        return result;
    // " rock, ,jazz" gives "rock" and "jazz"; order and repeated tags are kept.
    for (const QString &piece : tags->split(u',')) {
        const QString tag = piece.trimmed();
        if (!tag.isEmpty())
            result.append(tag);
    }
    return result;
}

QString RadioStation::slug() const
{
    static const QRegularExpression outsideAsciiAlnum(QStringLiteral("[^a-z0-9]+"));
    static const QRegularExpression edgeDashes(QStringLiteral("^-+|-+$"));

    // Lowercasing comes first, because the replacements and the pattern below know only small
    // letters.
    QString s = stationName.toLower();
    // The accented letters must be mapped before the pattern runs, or each would turn into a dash.
    // "Radio Šid 90.5" becomes "radio sid 90.5" and then "radio-sid-90-5".
    s.replace(u'č', u'c').replace(u'ć', u'c');
    s.replace(u'š', u's').replace(u'ś', u's');
    s.replace(u'ž', u'z').replace(u'ź', u'z');
    s.replace(QStringLiteral("đ"), QStringLiteral("dj"));
    s.replace(outsideAsciiAlnum, QStringLiteral("-"));
    // A name without a single usable letter or digit shrinks to one dash and then to an empty
    // slug.
    s.remove(edgeDashes);
    // Only ASCII is left, so code units are characters.
    return s.left(50);
}

// baseUrl should come without a trailing slash, since the appended path begins with one.
QString RadioStation::shareUrl(const QString &baseUrl) const
{
    return baseUrl + QStringLiteral("/radio/") + slug();
}

QString RadioStation::toString() const
{
    return QStringLiteral("RadioStation(id: %1, name: %2)").arg(stationId).arg(stationName);
}
