// A now-playing answer: the record in "data" read as the poller reads it, and
// the text forms the log and the screens show.
#include "catalogue/apiresponse.h"
#include "catalogue/httpbody.h"
#include "catalogue/jsonfields.h"
#include "catalogue/radiometadata.h"
#include "core/logtext.h"
#include "fuzzsupport.h"

#include <QJsonObject>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    QString why;
    const std::optional<HttpBody> body = HttpExchange::decode("application/json", fuzzBytes(data, size), &why);
    if (!body || !body->isJson)
        return 0;
    const QJsonValue record = body->json.toObject().value(QLatin1String("data"));
    if (!record.isObject())
        return 0;
    (void)LogText::brief(Describe::text(record.toObject()));
    try {
        const RadioMetadata metadata = RadioMetadata::fromJson(record.toObject(), 7);
        (void)LogText::brief(metadata.nowPlayingText());
        (void)metadata.toString();
    } catch (const JsonParseError &) {
    }
    return 0;
}
