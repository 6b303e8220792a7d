/*
 * Reads single members of a JSON object as C++ values, with a strict and a lenient style. The
 * strict readers return nothing for an absent member and throw JsonParseError for a wrong type;
 * looseBool and textForm accept what they get. sharedText adds a process-wide pool of words on top
 * of optionalText.
 */
#include "jsonfields.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>
#include <QMutex>
#include <QSet>

#include <cmath>

// The text is stored as UTF-8, which description() decodes again.
JsonParseError::JsonParseError(const QString &description)
    : std::runtime_error(description.toStdString())
{
}

namespace JsonFields {

bool isAbsent(const QJsonValue &value)
{
    return value.isUndefined() || value.isNull();
}

std::optional<QString> optionalText(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    if (!value.isString())
        throw JsonParseError(QStringLiteral("member \"%1\" must be text").arg(key));
    return value.toString();
}

// QString shares its buffer between copies, so returning the pooled string lets the new one be
// freed. Words are not removed from the pool; the mutex allows calls from several threads.
std::optional<QString> sharedText(const QJsonObject &object, const QString &key)
{
    // A server sending a new word with every station fills the pool once
    // and changes nothing after that.
    static constexpr qsizetype MostWords = 4096;
    static constexpr qsizetype LongestWord = 40;
    static QMutex mutex;
    static QSet<QString> words;

    // Read before locking, so parsing and a possible throw happen without the mutex.
    std::optional<QString> text = optionalText(object, key);
    if (!text || text->size() > LongestWord)
        return text;
    const QMutexLocker lock(&mutex);
    if (const auto kept = words.constFind(*text); kept != words.cend())
        return *kept;
    // A full pool still serves the words it holds; new ones are just not added.
    if (words.size() < MostWords)
        words.insert(*text);
    return text;
}

std::optional<qint64> optionalInteger(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (isAbsent(value))
        return std::nullopt;
    // Qt keeps integers written without fraction or exponent as 64-bit
    // integers, so ids beyond 2^53 keep every digit. Anything else that is a
    // number arrives as a double and is not a JSON integer.
    const QCborValue cbor = QCborValue::fromJsonValue(value);
    if (cbor.isInteger())
        return cbor.toInteger();
    throw JsonParseError(QStringLiteral("member \"%1\" must be an integer").arg(key));
}

// Does not throw: the text "1", the number 2 and a missing member all give false.
bool looseBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    if (value.isBool())
        return value.toBool();
    if (value.isDouble())
        return value.toDouble() == 1.0;
    return false;
}

std::optional<QString> textForm(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    switch (value.type()) {
    case QJsonValue::String:
        return value.toString();
    case QJsonValue::Bool:
        return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    case QJsonValue::Double: {
        const QCborValue cbor = QCborValue::fromJsonValue(value);
        if (cbor.isInteger())
            return QString::number(cbor.toInteger());
        // Seventeen significant digits are enough to identify any double, and 'g' drops trailing
        // zeros, so 2.5 stays "2.5".
        return QString::number(value.toDouble(), 'g', 17);
    }
    case QJsonValue::Object:
        return compact(value.toObject());
    case QJsonValue::Array:
        return QString::fromUtf8(QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact));
    default:
        return std::nullopt;
    }
}

QString compact(const QJsonObject &object)
{
    return QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact));
}

} // namespace JsonFields
