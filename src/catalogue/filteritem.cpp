/*
 * Builds filter entries from the two JSON shapes of countries and genres and gives them a text
 * form for output. Names are read leniently in any JSON type, counts strictly as integers with 0
 * when absent.
 */
#include "filteritem.h"

#include "jsonfields.h"

using namespace JsonFields;

FilterItem FilterItem::fromCountryJson(const QJsonObject &object)
{
    FilterItem item;
    item.name = textForm(object, QStringLiteral("country")).value_or(QString());
    item.count = optionalInteger(object, QStringLiteral("count")).value_or(0);
    return item;
}

FilterItem FilterItem::fromGenreJson(const QJsonObject &object)
{
    FilterItem item;
    std::optional<QString> name = textForm(object, QStringLiteral("name"));
    // Only a missing or null name falls back to the id; an empty string is kept as the name.
    if (!name)
        name = textForm(object, QStringLiteral("id"));
    item.name = name.value_or(QString());
    item.count = optionalInteger(object, QStringLiteral("station_count")).value_or(0);
    return item;
}

QString FilterItem::toString() const
{
    return QStringLiteral("FilterItem(name: %1, count: %2)").arg(name).arg(count);
}
