// The preferences file as the store reads it, then the stored favourites and
// votes read from every member that could hold them.
#include "fuzzsupport.h"
#include "localstate/preferencesformat.h"

#include <QJsonArray>

#include <stdexcept>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const std::optional<QJsonObject> values = PreferencesFormat::parse(fuzzBytes(data, size));
    if (!values)
        return 0;
    for (auto it = values->begin(); it != values->end(); ++it) {
        if (it->isString()) {
            try {
                (void)PreferencesFormat::favoriteIds(it->toString());
            } catch (const std::runtime_error &) {
            }
        } else if (it->isArray()) {
            QStringList texts;
            for (const QJsonValue &item : it->toArray())
                texts.append(item.toString());
            (void)PreferencesFormat::votedIds(texts);
        }
    }
    return 0;
}
