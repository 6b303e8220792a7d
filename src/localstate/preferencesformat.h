#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Reading what the preferences file holds. The file is the user's, but it
// may have been torn, edited by hand or written by another program: nothing
// here trusts its shape.
namespace PreferencesFormat {

// The file's one JSON object; nothing, with the reason, when it is not one.
// An empty file is not one either: it is what a write cut short leaves.
[[nodiscard]] std::optional<QJsonObject> parse(const QByteArray &bytes, QString *why = nullptr);

// The favourites as stored, a JSON array in a string ("[7,12,3]"): whole
// numbers in order, each once; anything else in the array is dropped and
// counted in `dropped`. Throws std::runtime_error when the text is no JSON
// array.
[[nodiscard]] QList<qint64> favoriteIds(const QString &text, int *dropped = nullptr);

// The voted stations as stored, a list of decimal ids; texts that are not
// ids are dropped and counted in `dropped`.
[[nodiscard]] QSet<qint64> votedIds(const QStringList &texts, int *dropped = nullptr);

} // namespace PreferencesFormat
