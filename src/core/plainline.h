#pragma once

#include <QString>

// Outside text (a station's name, a song title) for a place that shows one
// line of plain text: controls and line breaks become spaces, invisible
// format characters go, runs of spaces become one, and what is longer than
// `limit` characters ends in "…". However long the text, only a bounded
// stretch of it is looked at.
[[nodiscard]] QString plainLine(const QString &text, qsizetype limit);
