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
    if (!m.title)
        m.title = optionalText(object, QStringLiteral("title"));
    m.artwork = optionalText(object, QStringLiteral("artwork"));

    const QString artworkShown = m.artwork ? m.artwork->left(50) + QStringLiteral("...") : QStringLiteral("null");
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
