/*
 * Turns free text into a bounded file name part and assembles the full name around it. forSong()
 * and forStation() only join their pieces and leave the cleaning to safe(). compose() does no
 * cleaning, so its base must have been through safe() already.
 */
#include "songfilename.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QStringList>

namespace {

bool forbidden(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F || QStringView(u"/\\:*?\"<>|").contains(c);
}

bool deviceName(const QString &name)
{
    // Windows keeps these for its devices whatever the extension after them.
    const QString stem = name.section(QLatin1Char('.'), 0, 0).trimmed().toUpper();
    static const QStringList Reserved{QStringLiteral("CON"), QStringLiteral("PRN"), QStringLiteral("AUX"),
        QStringLiteral("NUL"), QStringLiteral("CONIN$"), QStringLiteral("CONOUT$")};
    if (Reserved.contains(stem))
        return true;
    // The superscript digits count too, as Windows takes them for port numbers.
    static const QRegularExpression Port(QStringLiteral("^(COM|LPT)[0-9\u00B9\u00B2\u00B3]$"));
    return Port.match(stem).hasMatch();
}

QString trimEnds(QString text)
{
    qsizetype begin = 0;
    while (begin < text.size() && (text[begin].isSpace() || text[begin] == QLatin1Char('.')))
        ++begin;
    qsizetype end = text.size();
    while (end > begin && (text[end - 1].isSpace() || text[end - 1] == QLatin1Char('.')))
        --end;
    return text.mid(begin, end - begin);
}

// Cut to `length` characters, never between the halves of a surrogate pair.
QString cut(const QString &text, qsizetype length)
{
    if (text.size() <= length)
        return text;
    // Stepping back one drops the whole pair, so the result may be one shorter than asked.
    if (length > 0 && text[length - 1].isHighSurrogate())
        --length;
    return text.left(length);
}

} // namespace

namespace SongFileName {

QString safe(const QString &text)
{
    // Only a bounded stretch is looked at, however long the text.
    QString name;
    const QString head = text.left(4 * MaxLength);
    name.reserve(head.size());
    for (const QChar c : head) {
        // These become spaces rather than vanish, so words on either side stay apart; simplified()
        // then merges the runs.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c.category() == QChar::Other_Format)
            name.append(QLatin1Char(' '));
        else if (forbidden(c))
            name.append(QLatin1Char('_'));
        else
            name.append(c);
    }
    name = trimEnds(name.simplified());
    // The cut may leave a space or dot at the new end, hence the second trim.
    name = trimEnds(cut(name, MaxLength));
    // Characters can take several bytes: 120 of three bytes each make 360, and the loop shortens
    // them to 66, which is 198 bytes.
    while (name.toUtf8().size() > MaxBytes)
        name = trimEnds(cut(name, name.size() - 1));
    if (name.isEmpty())
        return QCoreApplication::translate("SongFileName", "Recording");
    // Checked last, since trimming and cutting can uncover a device name: "..con" has become "con"
    // by now and turns into "_con".
    if (deviceName(name))
        name.prepend(QLatin1Char('_'));
    return name;
}

QString forSong(const QString &artist, const QString &title)
{
    const QString a = artist.simplified();
    const QString t = title.simplified();
    // A missing half leaves no stray dash; with both missing, safe() gets an empty text and falls
    // back to its default name.
    if (a.isEmpty() || t.isEmpty())
        return safe(a.isEmpty() ? t : a);
    return safe(a + QStringLiteral(" - ") + t);
}

QString forStation(const QString &station, const QDateTime &start)
{
    // The time is written with dashes because safe() would turn colons into underscores.
    return safe(station.simplified() + QLatin1Char(' ') + start.toString(QStringLiteral("yyyy-MM-dd HH-mm-ss")));
}

QString partialMark()
{
    return QLatin1Char(' ') + QCoreApplication::translate("SongFileName", "(partial)");
}

QString compose(const QString &base, bool partial, int attempt, const QString &extension)
{
    QString name = base;
    if (partial)
        name += partialMark();
    // The number follows the mark, as in "Song (partial) (2).mp3"; the first attempt carries none.
    if (attempt > 1)
        name += QStringLiteral(" (%1)").arg(attempt);
    return name + extension;
}

} // namespace SongFileName
