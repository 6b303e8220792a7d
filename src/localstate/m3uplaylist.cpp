#include "m3uplaylist.h"

#include "core/logtext.h"
#include "core/streamaddress.h"
#include "ownstations.h"

#include <QStringDecoder>

namespace M3uPlaylist {

namespace {

// The title after the first comma that is not inside a quoted attribute
// (`#EXTINF:-1 tvg-name="a, b",Title`).
QString extinfTitle(const QString &line)
{
    bool quoted = false;
    for (int i = 8; i < line.size(); ++i) {
        if (line.at(i) == QLatin1Char('"'))
            quoted = !quoted;
        else if (line.at(i) == QLatin1Char(',') && !quoted)
            return line.mid(i + 1);
    }
    return {};
}

} // namespace

QByteArray write(const QList<Entry> &entries)
{
    QByteArray out("#EXTM3U\n");
    for (const Entry &entry : entries) {
        // A line break in a name or an address would start an entry of its own.
        if (StreamAddress::problem(entry.url))
            continue;
        out += "#EXTINF:-1," + OwnStations::cleanName(entry.name).toUtf8() + '\n';
        out += entry.url.trimmed().toUtf8() + '\n';
    }
    return out;
}

Parsed parse(const QByteArray &bytes)
{
    Parsed parsed;
    QByteArray text = bytes.left(MaxBytes);
    if (text.startsWith("\xEF\xBB\xBF"))
        text.remove(0, 3);
    // Lines end in LF, CRLF or a lone CR (old Mac files), even mixed in one file.
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QString pendingName;
    for (const QByteArray &bytesOfLine : text.split('\n')) {
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString line = utf8.decode(bytesOfLine);
        const bool validText = !utf8.hasError();
        line = line.trimmed();
        if (line.isEmpty())
            continue;
        if (line.startsWith(QLatin1String("#EXTINF:"), Qt::CaseInsensitive)) {
            pendingName = OwnStations::cleanName(extinfTitle(line));
            continue;
        }
        if (line.startsWith(QLatin1Char('#')))
            continue;
        const QString name = pendingName;
        pendingName.clear();
        if (parsed.entries.size() + parsed.skipped.size() >= MaxEntries) {
            parsed.truncated = true;
            break;
        }
        // An address that is not UTF-8 would be taken with its bytes replaced:
        // another address than the one written.
        if (!validText) {
            parsed.skipped.append({LogText::brief(line, 80), QStringLiteral("not valid UTF-8 text")});
            continue;
        }
        if (const std::optional<QString> problem = StreamAddress::problem(line)) {
            parsed.skipped.append({LogText::brief(line, 80), *problem});
            continue;
        }
        // Named by its host when the playlist gives no name, kept to a name's length.
        parsed.entries.append({name.isEmpty() ? OwnStations::cleanName(StreamAddress::host(line)) : name, line});
    }
    return parsed;
}

} // namespace M3uPlaylist
