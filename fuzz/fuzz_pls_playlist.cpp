// A PLS list of streams as a station's address answers with one. Each
// address taken is one trimmed line of the list's text, never empty; there
// are no more than the list has lines; and a list written again from them
// reads back the same.
#include "fuzzsupport.h"
#include "recording/plsplaylist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    const QByteArray body = fuzzBytes(data, size);
    const QStringList streams = PlsPlaylist::streams(body);
    if (!PlsPlaylist::isPls(body)) {
        fuzzCheck(streams.isEmpty(), "only a PLS names streams");
        return 0;
    }
    fuzzCheck(streams.size() <= body.count('\n') + body.count('\r') + 1, "no more streams than lines");
    QByteArray again = "[playlist]\r\n";
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QString &url = streams[i];
        fuzzCheck(!url.isEmpty() && url == url.trimmed(), "an address is trimmed and not empty");
        for (const QChar c : url)
            fuzzCheck(c.category() != QChar::Other_Control, "an address is one line of text");
        // Byte for byte: an address that was no valid UTF-8 would be taken
        // with its bytes replaced, another address than the one written.
        fuzzCheck(body.contains(url.toUtf8()), "an address is taken as it is written");
        again += "File" + QByteArray::number(i + 1) + '=' + url.toUtf8() + "\r\nTitle" + QByteArray::number(i + 1)
            + "=Radio\r\n";
    }
    again += "NumberOfEntries=" + QByteArray::number(streams.size()) + "\r\nVersion=2\r\n";
    fuzzCheck(PlsPlaylist::streams(again) == streams, "a list written again reads back the same");
    return 0;
}
