#pragma once

#include <QString>

// Outside text on its way into a log line: inline data: addresses are shown
// as their type and size, the user name and password of any address as
// "***", and what is left is cut to a few hundred characters with its full
// size, so one record cannot flood the log or give away a secret.
namespace LogText {

constexpr qsizetype MaxChars = 300;

[[nodiscard]] QString brief(const QString &text, qsizetype maxChars = MaxChars);

} // namespace LogText
