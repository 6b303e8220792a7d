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
    if (!isJsonMediaType(contentType) || bytes.trimmed().isEmpty()) {
        // An empty JSON body is no value at all rather than malformed JSON.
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
