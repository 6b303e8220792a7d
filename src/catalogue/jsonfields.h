#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>
#include <stdexcept>

// Typed reads of members of a catalogue JSON object. A member of the wrong JSON
// type raises JsonParseError; the API client turns that into a failed response
// for the whole call.
class JsonParseError : public std::runtime_error
{
public:
    explicit JsonParseError(const QString &description);
    [[nodiscard]] QString description() const { return QString::fromUtf8(what()); }
};

namespace JsonFields {

// "Absent" means missing or JSON null.
[[nodiscard]] bool isAbsent(const QJsonValue &value);

// The member as text, nothing when absent; any other JSON type is an error.
[[nodiscard]] std::optional<QString> optionalText(const QJsonObject &object, const QString &key);

// As optionalText, for a member that many stations share the same short
// words in (a country, a language, a codec): each such word is kept once for
// the whole process, so a catalogue of thousands holds it once, not per
// station. Only a bounded number of words is kept; past that, or for longer
// texts, each station keeps its own copy.
[[nodiscard]] std::optional<QString> sharedText(const QJsonObject &object, const QString &key);

// The member as a JSON integer, nothing when absent. A fractional number, a
// number outside 64 bits or a numeric text is an error.
[[nodiscard]] std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key);

// True only for the JSON value true or the number 1; anything else is false.
[[nodiscard]] bool looseBool(const QJsonObject &object, const QString &key);

// The member in its usual text form (numbers and booleans as written, objects
// and arrays as compact JSON), nothing when absent.
[[nodiscard]] std::optional<QString> textForm(const QJsonObject &object, const QString &key);

// A JSON value written compactly, for log lines and text forms.
[[nodiscard]] QString compact(const QJsonObject &object);

} // namespace JsonFields
