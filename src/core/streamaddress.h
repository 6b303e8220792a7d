#pragma once

#include <QString>

#include <optional>

// Addresses the listener types or imports for a station: only web streams
// (http and https) are taken; files, other schemes and malformed text are
// refused with a message the listener can act on.
namespace StreamAddress {

// Longest address kept; anything longer is not a stream address.
inline constexpr int MaxLength = 2048;

// Nothing when `text` is a web address the player may open; otherwise what
// is wrong with it, as a sentence for the listener.
[[nodiscard]] std::optional<QString> problem(const QString &text);

// The host of a web address, for showing beside a name ("radio.example");
// in its encoded form ("xn--…") when it mixes scripts, as a look-alike would.
[[nodiscard]] QString host(const QString &address);

// One form for addresses that reach the same stream, for telling doubles
// apart: "HTTP://Radio.Example/a/../live" and "http://radio.example/live".
[[nodiscard]] QString canonical(const QString &address);

} // namespace StreamAddress
