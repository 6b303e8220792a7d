/*
 * Builds the Croatian share message by joining fixed text around the station's name and its page
 * address, which shareUrl() derives from the base address given.
 */
#include "sharetext.h"

namespace ShareText {

QString forStation(const RadioStation &station, const QString &baseUrl)
{
    // The fixed pieces carry the spaces and line breaks around the name and the address, so an
    // edit there can run words together.
    return QStringLiteral("🎶 Slušaj ") + station.name()
        + QStringLiteral(" – bilo kada, bilo gdje!\n\nUključi omiljenu glazbu i lokalne vijesti uz Tavuro radio "
                         "aplikaciju 📻\nJednostavno slušaj ")
        + station.name()
        + QStringLiteral(" i druge internet radio postaje – bez šuma, bez komplikacija, samo dobra vibra.\n\n👉 "
                         "Slušaj odmah:\n")
        + station.shareUrl(baseUrl)
        + QStringLiteral("\n\n💡 Tavuro Radio – tvoja aplikacija za glazbu, lokalne radio postaje i dobar ritam, "
                         "doma i u pokretu.");
}

} // namespace ShareText
