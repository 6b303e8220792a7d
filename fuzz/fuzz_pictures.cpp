// Pictures from outside: inline data: artwork of a now-playing record, and the
// bytes of a downloaded icon, decoded within the picture limits. The first
// byte chooses which.
#include "fuzzsupport.h"
#include "ui/stationimageprovider.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    if (size == 0)
        return 0;
    const QByteArray bytes = fuzzBytes(data + 1, size - 1);
    if (data[0] & 1) {
        static StationImageProvider provider(nullptr);
        (void)provider.decodeInline(QString::fromUtf8(bytes));
    } else {
        (void)StationImageProvider::decode(bytes, QSize(56, 56));
    }
    return 0;
}
