#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>

// A PLS list of streams ("[playlist]", then "File1=http://...", one entry a
// line), as a station's address may answer with one.
//
// It lives with the recorder rather than beside M3uPlaylist in localstate:
// the recorder is its only reader (the player hands lists to libmpv, the
// own-stations import takes M3U), and nothing the app keeps or exports is
// ever a PLS. Should the import take PLS one day, it moves down beside M3U.
namespace PlsPlaylist {

// Whether `body` is a PLS list (its first line "[playlist]").
[[nodiscard]] bool isPls(QByteArrayView body);
// The stream addresses it names, in the order written: each a value of a
// FileN key, trimmed, one line of valid UTF-8, never empty. Lines end in
// LF, CRLF or a lone CR. Nothing when `body` is no PLS.
[[nodiscard]] QStringList streams(const QByteArray &body);

} // namespace PlsPlaylist
