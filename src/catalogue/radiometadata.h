#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// What a station is playing now, from the now-playing answer's "data" object.
class RadioMetadata
{
    Q_GADGET
    Q_PROPERTY(qint64 stationId MEMBER stationId CONSTANT)
    Q_PROPERTY(QString title READ titleText CONSTANT)
    Q_PROPERTY(bool hasTitle READ hasTitle CONSTANT)
    Q_PROPERTY(QString artist READ artistText CONSTANT)
    Q_PROPERTY(QString artwork READ artworkText CONSTANT)
    Q_PROPERTY(QString nowPlayingText READ nowPlayingText CONSTANT)

public:
    qint64 stationId = 0;
    std::optional<QString> title;
    std::optional<QString> artist;
    std::optional<QString> artwork;
    std::optional<QString> icyName;

    // Throws JsonParseError when a text member has another JSON type.
    [[nodiscard]] static RadioMetadata fromJson(const QJsonObject &object, qint64 stationId);
    // The title a stream carries itself ("Artist - Title"), as plain text of
    // at most StreamTitleLimit characters, split at its first " - ". Nothing
    // when no text is left.
    [[nodiscard]] static std::optional<RadioMetadata> fromStreamTitle(const QString &raw, qint64 stationId);
    static constexpr int StreamTitleLimit = 200;
    [[nodiscard]] bool hasTitleText() const { return title && !title->isEmpty(); }

    [[nodiscard]] QString titleText() const { return title.value_or(QString()); }
    [[nodiscard]] bool hasTitle() const { return title.has_value(); }
    [[nodiscard]] QString artistText() const { return artist.value_or(QString()); }
    [[nodiscard]] QString artworkText() const { return artwork.value_or(QString()); }

    [[nodiscard]] QString nowPlayingText() const;
    [[nodiscard]] QString toString() const;

    friend bool operator==(const RadioMetadata &, const RadioMetadata &) = default;
};

Q_DECLARE_METATYPE(RadioMetadata)
