// A stream's own title (ICY StreamTitle) as the player hands it over: one
// line of bounded text, split into artist and title.
#include "catalogue/radiometadata.h"
#include "core/logtext.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const std::optional<RadioMetadata> metadata
        = RadioMetadata::fromStreamTitle(QString::fromUtf8(fuzzBytes(data, size)), 7);
    if (!metadata)
        return 0;
    const QString shown = metadata->nowPlayingText();
    fuzzCheck(!shown.isEmpty(), "a title is something to show");
    fuzzCheck(shown.size() <= RadioMetadata::StreamTitleLimit + 3, "a title is bounded");
    for (const QChar c : shown)
        fuzzCheck(c.category() != QChar::Other_Control, "a title is one line of plain text");
    (void)LogText::brief(metadata->toString());
    return 0;
}
