// A catalogue answer as the client reads it: the body decoded by its content
// type, then read as a station list, filter lists and a single station. The
// first byte chooses the content type, the rest is the body.
#include "catalogue/apiresponse.h"
#include "catalogue/catalogueparser.h"
#include "catalogue/httpbody.h"
#include "catalogue/jsonfields.h"
#include "core/logtext.h"
#include "fuzzsupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    if (size == 0)
        return 0;
    static const QByteArray types[] = {"application/json", "text/html", "application/vnd.x+json; charset=utf-8", ""};
    const QByteArray type = types[data[0] % std::size(types)];
    QString why;
    const std::optional<HttpBody> body = HttpExchange::decode(type, fuzzBytes(data + 1, size - 1), &why);
    if (!body || !body->isJson) {
        (void)LogText::brief(body ? body->text : why);
        return 0;
    }
    try {
        int skipped = 0;
        (void)Describe::text(CatalogueParser::stations(body->json, &skipped));
    } catch (const JsonParseError &) {
    }
    try {
        (void)Describe::text(CatalogueParser::countries(body->json));
        (void)Describe::text(CatalogueParser::genres(body->json));
    } catch (const JsonParseError &) {
    }
    try {
        const RadioStation station = CatalogueParser::station(body->json);
        (void)station.toString();
        (void)station.toJson();
    } catch (const JsonParseError &) {
    }
    return 0;
}
