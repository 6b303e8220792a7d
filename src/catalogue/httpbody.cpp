#include "httpbody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace HttpExchange {

bool isJsonMediaType(const QByteArray &contentType)
{
    const QByteArray mediaType = contentType.split(';').first().trimmed().toLower();
    return mediaType == "application/json" || mediaType == "text/json"
            || (mediaType.contains('/') && mediaType.endsWith("+json"));
}

std::optional<HttpBody> decode(const QByteArray &contentType, const QByteArray &bytes, QString *why)
{
    HttpBody body;
    // A body that says it is JSON must be JSON: an empty one is malformed
    // like any other, not a missing value.
    if (!isJsonMediaType(contentType)) {
        body.text = QString::fromUtf8(bytes);
        return body;
    }
    body.isJson = true;
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    if (error.error == QJsonParseError::NoError) {
        body.json = document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        return body;
    }
    // QJsonDocument takes only an object or an array at the top; a bare
    // scalar such as null is still valid JSON.
    const QJsonDocument wrapped = QJsonDocument::fromJson("[" + bytes + "]");
    if (wrapped.isArray() && wrapped.array().size() == 1) {
        body.json = wrapped.array().first();
        return body;
    }
    if (why)
        *why = QStringLiteral("Invalid JSON in response (%1 at offset %2)").arg(error.errorString()).arg(error.offset);
    return std::nullopt;
}

} // namespace HttpExchange
