#include "licencenotices.h"

#include "uilog.h"

#include <QFile>
#include <QRegularExpression>

namespace {

const LogTag logLine(lcUi, "Licences");

qsizetype indentOf(QStringView line)
{
    qsizetype n = 0;
    while (n < line.size() && line[n].isSpace())
        ++n;
    return n;
}

// A line that begins something of its own: a list item ("- ", "* ", "1. ",
// "a) "), a field of a copyright file ("Files: *", "License: MIT") or a
// holder ("2001-2003, Donald A. Graft", "Copyright (C) 2000 …").
bool beginsItsOwnLine(QStringView line)
{
    static const QRegularExpression item(QStringLiteral(
        R"(^\s*(([-*•]|\d+[.)]|\(?[a-z0-9]\)|[A-Z][\w-]*:)(\s|$)|(19|20)\d\d\b|Copyright\b|\([cC]\)|©))"));
    return item.match(line).hasMatch();
}

// A table's row: columns lined up with runs of spaces.
bool isTabular(QStringView line)
{
    return line.trimmed().contains(QLatin1String("   "));
}

// Licence texts are wrapped at 70 to 80 columns; a line that long goes on in
// the next one, which a narrow window would otherwise break again, raggedly.
// Shorter lines (names, addresses, lists of holders) end where they end.
constexpr qsizetype wrappedWidth = 60;

} // namespace

LicenceNotices::LicenceNotices(QObject *parent)
    : QObject(parent)
{
    QFile file(QStringLiteral(":/Tavuro/licences/notices.txt"));
    if (!file.open(QIODevice::ReadOnly)) {
        logLine.warning(QStringLiteral("The licence notices are missing from the program"));
        return;
    }
    m_paragraphs = paragraphsOf(QString::fromUtf8(file.readAll()));
}

QStringList LicenceNotices::paragraphsOf(QStringView text, qsizetype maxLines)
{
    QStringList paragraphs;
    QStringList lines;
    qsizetype lastIndent = 0;
    qsizetype lastWidth = 0;
    const auto flush = [&] {
        if (!lines.isEmpty())
            paragraphs.append(lines.join(QLatin1Char('\n')));
        lines.clear();
    };
    for (QStringView line : text.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A copyright file writes its blank lines inside a field as " .".
        const QStringView bare = line.trimmed();
        if (bare.isEmpty() || bare == QLatin1String(".")) {
            flush();
            continue;
        }
        const qsizetype indent = indentOf(line);
        if (!lines.isEmpty() && lastWidth >= wrappedWidth && indent <= lastIndent && !beginsItsOwnLine(line)
            && !isTabular(line) && !isTabular(lines.last())) {
            lines.last().append(QLatin1Char(' ')).append(bare);
        } else {
            if (lines.size() >= maxLines)
                flush();
            lines.append(line.toString());
            lastIndent = indent;
        }
        lastWidth = line.trimmed().size() + indent;
    }
    flush();
    return paragraphs;
}
