#include "preferencesformat.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace PreferencesFormat {

std::optional<QJsonObject> parse(const QByteArray &bytes, QString *why)
{
    if (bytes.trimmed().isEmpty())
        return QJsonObject();
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        if (why)
            *why = error.errorString();
        return std::nullopt;
    }
    if (!document.isObject()) {
        if (why)
            *why = QStringLiteral("not a JSON object");
        return std::nullopt;
    }
    return document.object();
}

QList<qint64> favoriteIds(const QString &text)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        throw std::runtime_error(error.errorString().toStdString());
    if (!document.isArray())
        throw std::runtime_error("the stored favourites are not a JSON array");
    QList<qint64> ids;
    for (const QJsonValue &item : document.array()) {
        // Only whole numbers can be station ids; anything else in the array
        // is dropped rather than costing the user every other favourite.
        const QCborValue value = QCborValue::fromJsonValue(item);
        if (value.isInteger() && !ids.contains(value.toInteger()))
            ids.append(value.toInteger());
    }
    return ids;
}

QSet<qint64> votedIds(const QStringList &texts)
{
    QSet<qint64> ids;
    for (const QString &text : texts) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok, 10);
        if (ok)
            ids.insert(id);
    }
    return ids;
}

} // namespace PreferencesFormat
