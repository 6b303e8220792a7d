/*
 * Writes a JSON object as {key: value, key: value} with strings unquoted; a value that textForm()
 * has no text for reads null.
 */
#include "apiresponse.h"

#include "jsonfields.h"

namespace Describe {

QString text(const QJsonObject &object)
{
    QStringList parts;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QString value = it->isString() ? it->toString()
                : JsonFields::textForm(object, it.key()).value_or(QStringLiteral("null"));
        parts.append(it.key() + QStringLiteral(": ") + value);
    }
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace Describe
