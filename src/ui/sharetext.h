#pragma once

#include "catalogue/radiostation.h"

#include <QString>

namespace ShareText {

// The text the copy-link button puts on the clipboard: an invitation to
// listen to the station, with its page on the catalogue's web site.
[[nodiscard]] QString forStation(const RadioStation &station, const QString &baseUrl);

} // namespace ShareText
