#pragma once

#include "filteritem.h"
#include "radiometadata.h"
#include "radiostation.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Describe {

[[nodiscard]] QString text(const QJsonObject &object);
[[nodiscard]] inline QString text(const RadioStation &s) { return s.toString(); }
[[nodiscard]] inline QString text(const RadioMetadata &m) { return m.toString(); }
[[nodiscard]] inline QString text(const FilterItem &f) { return f.toString(); }

template<typename T>
[[nodiscard]] QString text(const QList<T> &list)
{
    QStringList parts;
    parts.reserve(list.size());
    for (const T &item : list)
        parts.append(text(item));
    return QLatin1Char('[') + parts.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace Describe

// The result of every catalogue server call. Callers count a response as
// successful only when isSuccess is set and data is present.
template<typename T>
struct ApiResponse
{
    std::optional<T> data;
    std::optional<QString> error;
    bool isSuccess = false;
    std::optional<int> statusCode;
    // Records of a list answer left out because they could not be read; a
    // page that lost some is still a full page for paging.
    int skipped = 0;

    [[nodiscard]] static ApiResponse success(T value, std::optional<int> status = std::nullopt, int skipped = 0)
    {
        return ApiResponse{std::move(value), std::nullopt, true, status, skipped};
    }

    [[nodiscard]] static ApiResponse failure(QString message, std::optional<int> status = std::nullopt)
    {
        return ApiResponse{std::nullopt, std::move(message), false, status};
    }

    [[nodiscard]] bool ok() const { return isSuccess && data.has_value(); }

    [[nodiscard]] QString toString() const
    {
        if (ok())
            return QStringLiteral("ApiResponse.success(data: %1)").arg(Describe::text(*data));
        return QStringLiteral("ApiResponse.failure(error: %1, statusCode: %2)")
            .arg(error.value_or(QStringLiteral("null")),
                 statusCode ? QString::number(*statusCode) : QStringLiteral("null"));
    }
};
