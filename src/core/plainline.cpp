#include "plainline.h"

QString plainLine(const QString &text, qsizetype limit)
{
    const qsizetype scanned = qMin(text.size(), 4 * limit + 64);
    QString line;
    line.reserve(scanned);
    for (qsizetype i = 0; i < scanned; ++i) {
        const QChar c = text.at(i);
        const QChar::Category category = c.category();
        if (category == QChar::Other_Control || category == QChar::Separator_Line
            || category == QChar::Separator_Paragraph) {
            line.append(u' ');
        } else if (category != QChar::Other_Format) {
            line.append(c);
        }
    }
    line = line.simplified();
    if (line.size() > limit || scanned < text.size()) {
        line.truncate(qMin(line.size(), limit - 1));
        // Never half of a surrogate pair.
        if (!line.isEmpty() && line.back().isHighSurrogate())
            line.chop(1);
        line = line.trimmed() + QChar(0x2026);
    }
    return line;
}
