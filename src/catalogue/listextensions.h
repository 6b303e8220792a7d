#pragma once

#include <QList>

#include <optional>

namespace ListExtensions {

// The first element, or nothing for an empty list.
template<typename T>
[[nodiscard]] std::optional<T> firstOrNull(const QList<T> &list)
{
    if (list.isEmpty())
        return std::nullopt;
    return list.first();
}

} // namespace ListExtensions
