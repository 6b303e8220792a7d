#include "plsplaylist.h"

#include <QStringDecoder>

#include <algorithm>

namespace PlsPlaylist {

bool isPls(QByteArrayView body)
{
    return body.trimmed().startsWith("[playlist]");
}

QStringList streams(const QByteArray &body)
{
    QStringList urls;
    if (!isPls(body))
        return urls;
    // Lines end in LF, CRLF or a lone CR (old Mac files), as in M3U.
    QByteArray text = body;
    text.replace('\r', '\n');
    for (const QByteArray &bytesOfLine : text.split('\n')) {
        const QByteArrayView line = QByteArrayView(bytesOfLine).trimmed();
        const qsizetype eq = line.indexOf('=');
        if (eq <= 4 || line.first(4).compare("File", Qt::CaseInsensitive) != 0)
            continue;
        // The recorder follows the first entry: one that can name no stream
        // (nothing, control characters, bytes that are no UTF-8 and would be
        // taken replaced, another address than the one written) is passed
        // over for the next.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        const QString url = utf8.decode(line.sliced(eq + 1).trimmed());
        if (utf8.hasError() || url.isEmpty()
            || std::any_of(url.cbegin(), url.cend(), [](QChar c) { return c.category() == QChar::Other_Control; }))
            continue;
        urls.append(url);
    }
    return urls;
}

} // namespace PlsPlaylist
