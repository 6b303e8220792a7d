#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

// One entry of the country or genre filter list.
class FilterItem
{
    Q_GADGET
    Q_PROPERTY(QString name MEMBER name CONSTANT)
    Q_PROPERTY(qint64 count MEMBER count CONSTANT)

public:
    QString name;
    qint64 count = 0;

    // Both throw JsonParseError when the count is not an integer.
    [[nodiscard]] static FilterItem fromCountryJson(const QJsonObject &object);
    [[nodiscard]] static FilterItem fromGenreJson(const QJsonObject &object);

    [[nodiscard]] QString toString() const;

    friend bool operator==(const FilterItem &, const FilterItem &) = default;
};

Q_DECLARE_METATYPE(FilterItem)
