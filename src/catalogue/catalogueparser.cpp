/*
 * Turns decoded answers of the catalogue into station and filter values. The list readers first
 * unwrap the body through listOf, then hand each element object to the fromJson-style reader of
 * its type. Stations are read one by one with their own error handling, while a filter entry that
 * cannot be read ends its whole list with JsonParseError.
 */
#include "catalogueparser.h"

#include "cataloguelog.h"
#include "jsonfields.h"

#include <QJsonArray>
#include <QJsonObject>

namespace {

QJsonArray listOf(const QJsonValue &body)
{
    if (body.isArray())
        return body.toArray();
    if (body.isObject()) {
        const QJsonObject object = body.toObject();
        if (!object.contains(QLatin1String("data")))
            return {};
        const QJsonValue data = object.value(QLatin1String("data"));
        // A "data" member that is present must be an array, so {"data": null} throws, while {}
        // gives an empty list.
        if (!data.isArray())
            throw JsonParseError(QStringLiteral("member \"data\" must be a list"));
        return data.toArray();
    }
    return {};
}

// An exception from read passes through, so one bad count loses the list.
template<typename Read>
QList<FilterItem> filterItems(const QJsonValue &body, Read read)
{
    const QJsonArray list = listOf(body);
    QList<FilterItem> items;
    items.reserve(list.size());
    for (const QJsonValue &element : list) {
        if (element.isObject())
            items.append(read(element.toObject()));
    }
    return items;
}

} // namespace

namespace CatalogueParser {

QList<RadioStation> stations(const QJsonValue &body, int *skipped)
{
    // Unwrapped outside the try block, so a bad envelope reaches the caller and `skipped` stays
    // unwritten.
    const QJsonArray list = listOf(body);
    QList<RadioStation> result;
    result.reserve(list.size());
    int left = 0;
    for (qsizetype i = 0; i < list.size(); ++i) {
        // One station the server got wrong must not cost the rest of its page.
        try {
            if (!list[i].isObject())
                throw JsonParseError(QStringLiteral("not a JSON object"));
            result.append(RadioStation::fromJson(list[i].toObject()));
        } catch (const JsonParseError &error) {
            // i is the position in the received list: if the second of three is bad, the log says
            // 1, two stations return and left is 1.
            ++left;
            qCInfo(lcCatalogue).noquote()
                    << QStringLiteral("[API] Skipping station %1 of the list: %2").arg(i).arg(error.description());
        }
    }
    if (skipped)
        *skipped = left;
    return result;
}

QList<FilterItem> countries(const QJsonValue &body)
{
    return filterItems(body, &FilterItem::fromCountryJson);
}

QList<FilterItem> genres(const QJsonValue &body)
{
    return filterItems(body, &FilterItem::fromGenreJson);
}

RadioStation station(const QJsonValue &body)
{
    QJsonValue value = body;
    // Once "data" exists it is used whatever it holds; a null there throws below and does not fall
    // back to the outer object.
    if (body.isObject() && body.toObject().contains(QLatin1String("data")))
        value = body.toObject().value(QLatin1String("data"));
    if (!value.isObject())
        throw JsonParseError(QStringLiteral("station must be a JSON object"));
    return RadioStation::fromJson(value.toObject());
}

} // namespace CatalogueParser
