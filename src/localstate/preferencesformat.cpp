#include "preferencesformat.h"

#include <QCborValue>
#include <QJsonArray>
#include <QJsonDocument>

#include <stdexcept>

namespace PreferencesFormat {

std::optional<QJsonObject> parse(const QByteArray &bytes, QString *why)
{
    // An empty file is what a write cut short leaves behind, not a store
    // without values: starting from it would overwrite it unseen.
    if (bytes.trimmed().isEmpty()) {
        if (why)
            *why = QStringLiteral("the file is empty");
        return std::nullopt;
    }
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

QList<qint64> favoriteIds(const QString &text, int *dropped)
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
        else if (!value.isInteger() && dropped)
            ++*dropped;
    }
    return ids;
}

QSet<qint64> votedIds(const QStringList &texts, int *dropped)
{
    QSet<qint64> ids;
    for (const QString &text : texts) {
        bool ok = false;
        const qint64 id = text.toLongLong(&ok, 10);
        if (ok)
            ids.insert(id);
        else if (dropped)
            ++*dropped;
    }
    return ids;
}

} // namespace PreferencesFormat
