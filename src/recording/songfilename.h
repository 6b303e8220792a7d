#pragma once

#include <QDateTime>
#include <QString>

// The names recordings are kept under. The text comes from the stream or the
// server, so it is made a name that is safe on Windows and Linux alike: the
// characters either system forbids replaced, control characters gone, no
// leading or trailing dots and spaces, no device name of Windows (CON,
// NUL, COM1...), and short enough that a numbered suffix, the partial mark
// and the extension still fit the systems' limits. The result is always a
// plain name, never a path.
namespace SongFileName {

// The longest name part, in characters; a UTF-8 name is also held under
// MaxBytes, the name limit of Linux file systems less room for the suffixes.
constexpr qsizetype MaxLength = 120;
constexpr qsizetype MaxBytes = 200;

[[nodiscard]] QString safe(const QString &text);
// "Artist - Title", from the song's own words.
[[nodiscard]] QString forSong(const QString &artist, const QString &title);
// "Station 2026-12-17 21-05": a recording of a stream without titles.
[[nodiscard]] QString forStation(const QString &station, const QDateTime &start);
// The full name of the file: the name part, the partial mark, a number when
// `attempt` > 1 (" (2)"), and the extension (with its dot).
[[nodiscard]] QString compose(const QString &base, bool partial, int attempt, const QString &extension);
// " (partial)": the mark of a song not recorded whole.
[[nodiscard]] QString partialMark();

} // namespace SongFileName
