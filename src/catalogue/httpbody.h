#pragma once

#include <QByteArray>
#include <QJsonValue>
#include <QString>

#include <optional>

// A decoded response body: JSON when the server declared a JSON media type,
// plain text otherwise.
struct HttpBody
{
    bool isJson = false;
    QJsonValue json; // undefined unless isJson
    QString text;
};

namespace HttpExchange {

// JSON for "application/json", "text/json" and any "+json" subtype.
[[nodiscard]] bool isJsonMediaType(const QByteArray &contentType);

// Decodes a body by its content type; nothing with the reason when a JSON body
// is malformed.
[[nodiscard]] std::optional<HttpBody> decode(const QByteArray &contentType, const QByteArray &bytes, QString *why);

} // namespace HttpExchange
