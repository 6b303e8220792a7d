#pragma once

#include "catalogue/radiostation.h"

#include <QList>
#include <QMetaType>
#include <QObject>

#include <optional>

// The browsable catalogue: the stations loaded so far and how they are chosen.
class StationsState
{
    Q_GADGET
    Q_PROPERTY(int count READ count CONSTANT)
    Q_PROPERTY(bool isLoading MEMBER isLoading CONSTANT)
    Q_PROPERTY(QString error READ errorText CONSTANT)
    Q_PROPERTY(bool hasError READ hasError CONSTANT)
    Q_PROPERTY(int currentPage MEMBER currentPage CONSTANT)
    Q_PROPERTY(bool hasMore MEMBER hasMore CONSTANT)
    Q_PROPERTY(QString selectedGenre READ genreText CONSTANT)
    Q_PROPERTY(QString selectedCountry READ countryText CONSTANT)
    Q_PROPERTY(QString sortBy READ sortText CONSTANT)

public:
    QList<RadioStation> stations;
    bool isLoading = false;
    std::optional<QString> error;
    int currentPage = 1;
    bool hasMore = true;
    std::optional<QString> selectedGenre;
    std::optional<QString> selectedCountry;
    std::optional<QString> sortBy;
    // Set on a copy made without its list: how many stations the list held.
    qsizetype listedCount = -1;

    struct Changes
    {
        std::optional<QList<RadioStation>> stations;
        std::optional<bool> isLoading;
        std::optional<QString> error;
        std::optional<int> currentPage;
        std::optional<bool> hasMore;
        std::optional<QString> selectedGenre;
        std::optional<QString> selectedCountry;
        std::optional<QString> sortBy;
        bool clearGenre = false;
        bool clearCountry = false;
        bool clearSort = false;
    };
    // A copy with the given fields replaced. The error is never carried over;
    // a filter is kept unless it is given or cleared.
    [[nodiscard]] StationsState copyWith(const Changes &changes) const;
    // A copy without the list that still tells how long it is: what scripts
    // are given. Each change of the state gives them a new copy, which lives
    // until their garbage is collected, and a copy that held the list would
    // hold the whole catalogue loaded so far until then.
    [[nodiscard]] StationsState withoutList() const;

    [[nodiscard]] int count() const { return int(listedCount >= 0 ? listedCount : stations.size()); }
    [[nodiscard]] QString errorText() const { return error.value_or(QString()); }
    [[nodiscard]] bool hasError() const { return error.has_value(); }
    [[nodiscard]] QString genreText() const { return selectedGenre.value_or(QString()); }
    [[nodiscard]] QString countryText() const { return selectedCountry.value_or(QString()); }
    [[nodiscard]] QString sortText() const { return sortBy.value_or(QString()); }
};
Q_DECLARE_METATYPE(StationsState)
