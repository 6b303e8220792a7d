#pragma once

#include "filteritem.h"
#include "radiostation.h"

#include <QJsonValue>
#include <QList>

// Reading the catalogue's list answers. Each throws JsonParseError for an
// answer that cannot be read.
namespace CatalogueParser {

// A bare array, or the array in an object's "data" member; any other JSON body
// is an empty list. An element that is not a readable station is left out
// with one log line and counted in `skipped`.
[[nodiscard]] QList<RadioStation> stations(const QJsonValue &body, int *skipped = nullptr);

// As for stations, but elements that are not objects are skipped.
[[nodiscard]] QList<FilterItem> countries(const QJsonValue &body);
[[nodiscard]] QList<FilterItem> genres(const QJsonValue &body);

// The object in "data" when the body has one, else the body itself.
[[nodiscard]] RadioStation station(const QJsonValue &body);

} // namespace CatalogueParser
