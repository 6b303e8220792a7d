// A playlist file as the import reads it. What it takes must come back the
// same when exported and imported again, and nothing it takes may be an
// address the player refuses or a name that breaks a line.
#include "core/streamaddress.h"
#include "fuzzsupport.h"
#include "localstate/m3uplaylist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const M3uPlaylist::Parsed first = M3uPlaylist::parse(fuzzBytes(data, size));
    fuzzCheck(first.entries.size() + first.skipped.size() <= M3uPlaylist::MaxEntries, "at most MaxEntries read");
    for (const M3uPlaylist::Entry &entry : first.entries) {
        fuzzCheck(!StreamAddress::problem(entry.url), "only web addresses are taken");
        fuzzCheck(!entry.name.contains(QLatin1Char('\n')) && !entry.name.contains(QLatin1Char('\r')),
            "a name is one line");
    }
    const M3uPlaylist::Parsed again = M3uPlaylist::parse(M3uPlaylist::write(first.entries));
    fuzzCheck(again.skipped.isEmpty(), "an exported playlist re-imports whole");
    fuzzCheck(again.entries == first.entries, "export then import gives the same list");
    return 0;
}
