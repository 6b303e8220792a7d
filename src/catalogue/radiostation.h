#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>
#include <QStringList>

#include <optional>

// One catalogue entry, as the server sends it. Immutable once read.
class RadioStation
{
    Q_GADGET
    Q_PROPERTY(qint64 id READ id CONSTANT)
    Q_PROPERTY(QString name READ name CONSTANT)
    Q_PROPERTY(QString country READ countryText CONSTANT)
    Q_PROPERTY(QString favicon READ faviconText CONSTANT)
    Q_PROPERTY(QStringList tagList READ tagList CONSTANT)
    Q_PROPERTY(int bitrate READ bitrateValue CONSTANT)
    Q_PROPERTY(int votes READ votesValue CONSTANT)
    Q_PROPERTY(QString slug READ slug CONSTANT)
    Q_PROPERTY(bool own READ isOwn CONSTANT)

public:
    qint64 stationId = 0;
    QString stationName = QStringLiteral("Unknown Station");
    QString url;
    std::optional<QString> urlResolved;
    std::optional<QString> favicon;
    std::optional<QString> country;
    std::optional<QString> countrycode;
    std::optional<QString> language;
    std::optional<QString> tags;
    std::optional<QString> description;
    std::optional<qint64> bitrate;
    std::optional<QString> codec;
    bool hls = false;
    bool lastcheckok = false;
    std::optional<QString> streamType;
    qint64 votes = 0;
    qint64 clickcount = 0;

    // Throws JsonParseError when "id" is not an integer or a member has the
    // wrong JSON type.
    [[nodiscard]] static RadioStation fromJson(const QJsonObject &object);
    // The 17 members in their fixed order, compact JSON text.
    [[nodiscard]] QByteArray toJson() const;

    [[nodiscard]] qint64 id() const { return stationId; }
    [[nodiscard]] QString name() const { return stationName; }
    [[nodiscard]] QString countryText() const { return country.value_or(QString()); }
    [[nodiscard]] QString faviconText() const { return favicon.value_or(QString()); }
    [[nodiscard]] int bitrateValue() const { return int(bitrate.value_or(0)); }
    [[nodiscard]] int votesValue() const { return int(votes); }

    [[nodiscard]] QStringList tagList() const;
    [[nodiscard]] QString slug() const;
    // The station's web page: base URL + "/radio/" + slug.
    [[nodiscard]] QString shareUrl(const QString &baseUrl) const;
    // The address the player opens: the resolved one whenever it is given.
    [[nodiscard]] QString streamUrl() const { return urlResolved.value_or(url); }

    [[nodiscard]] QString toString() const;

    // A station the listener added by its address. It lives only on this
    // computer, under an id below zero that no catalogue station has, and is
    // never named to the catalogue server: no click, vote or now-playing
    // request.
    [[nodiscard]] bool isOwn() const { return isOwnId(stationId); }
    [[nodiscard]] static constexpr bool isOwnId(qint64 id) { return id < 0; }
    // An id the catalogue server gives; the only ones ever sent to it.
    [[nodiscard]] static constexpr bool isCatalogueId(qint64 id) { return id > 0; }

    // Stations are the same station when their ids match.
    friend bool operator==(const RadioStation &a, const RadioStation &b) { return a.stationId == b.stationId; }
};

Q_DECLARE_METATYPE(RadioStation)
