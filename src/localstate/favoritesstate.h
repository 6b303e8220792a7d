#pragma once

#include "catalogue/radiostation.h"

#include <QList>
#include <QMetaType>
#include <QObject>
#include <QVariantList>

#include <optional>

// The favourites as the screens see them, replaced whole on every change.
class FavoritesState
{
    Q_GADGET
    Q_PROPERTY(QVariantList favoriteIds READ favoriteIdList CONSTANT)
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(QString error READ errorText CONSTANT)
    Q_PROPERTY(bool offline MEMBER offline CONSTANT)

public:
    QList<qint64> favoriteIds;
    QList<RadioStation> favoriteStations;
    bool isLoading = false;
    std::optional<QString> error;
    // The server could not be reached: the stations are the ones kept locally.
    bool offline = false;

    struct Changes
    {
        std::optional<QList<qint64>> favoriteIds;
        std::optional<QList<RadioStation>> favoriteStations;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<bool> offline;
    };
    // A copy with the given fields replaced; the error is never carried over.
    [[nodiscard]] FavoritesState copyWith(const Changes &changes) const
    {
        FavoritesState next;
        next.favoriteIds = changes.favoriteIds.value_or(favoriteIds);
        next.favoriteStations = changes.favoriteStations.value_or(favoriteStations);
        next.isLoading = changes.isLoading.value_or(isLoading);
        next.error = changes.error;
        next.offline = changes.offline.value_or(offline);
        return next;
    }

    [[nodiscard]] QString errorText() const { return error.value_or(QString()); }
    [[nodiscard]] QVariantList favoriteIdList() const
    {
        QVariantList ids;
        ids.reserve(favoriteIds.size());
        for (qint64 id : favoriteIds)
            ids.append(id);
        return ids;
    }
};
Q_DECLARE_METATYPE(FavoritesState)
