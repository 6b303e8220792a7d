#include "m3uplaylist.h"

#include "core/logtext.h"
#include "core/streamaddress.h"
#include "ownstations.h"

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
    QString text = QString::fromUtf8(bytes.left(MaxBytes));
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
    QString pendingName;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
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
            parsed.skipped.append({QStringLiteral("entries after the first %1").arg(MaxEntries),
                QStringLiteral("a playlist is read up to %1 entries").arg(MaxEntries)});
            break;
        }
        if (const std::optional<QString> problem = StreamAddress::problem(line)) {
            parsed.skipped.append({LogText::brief(line, 80), *problem});
            continue;
        }
        parsed.entries.append({name.isEmpty() ? StreamAddress::host(line) : name, line});
    }
    return parsed;
}

} // namespace M3uPlaylist
