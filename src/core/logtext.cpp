#include "logtext.h"

#include <QRegularExpression>

namespace {

// Where a data: address written inside other text ends.
bool endsAddress(QChar c)
{
    return c == QLatin1Char('"') || c == QLatin1Char('\'') || c == QLatin1Char(')') || c.isSpace();
}

QString withoutInlineData(const QString &text)
{
    static const QLatin1String Scheme("data:");
    qsizetype at = text.indexOf(Scheme, 0, Qt::CaseInsensitive);
    if (at < 0)
        return text;
    QString out;
    qsizetype from = 0;
    while (at >= 0) {
        // The payload starts after the first comma; a later comma, as in a
        // record's text form, ends the address.
        qsizetype end = at + Scheme.size();
        bool inPayload = false;
        while (end < text.size() && !endsAddress(text.at(end))) {
            if (text.at(end) == QLatin1Char(',')) {
                if (inPayload)
                    break;
                inPayload = true;
            }
            ++end;
        }
        const QString address = text.mid(at, end - at);
        qsizetype typeEnd = Scheme.size();
        while (typeEnd < address.size() && address.at(typeEnd) != QLatin1Char(';') && address.at(typeEnd) != QLatin1Char(','))
            ++typeEnd;
        // A type is a short token; anything else is shown as no type at all.
        QString type = address.mid(Scheme.size(), typeEnd - Scheme.size());
        if (type.size() > 64)
            type.clear();
        out += QStringView(text).mid(from, at - from);
        out += QStringLiteral("data:%1;… (%2 bytes)").arg(type).arg(address.size());
        from = end;
        at = text.indexOf(Scheme, end, Qt::CaseInsensitive);
    }
    out += QStringView(text).mid(from);
    return out;
}

// A stream's user name and password ("http://user:secret@host/") stay out
// of the log; the log shows that there were some.
QString withoutUserInfo(QString text)
{
    static const QRegularExpression userInfo(QStringLiteral("([A-Za-z][A-Za-z0-9+.\\-]*://)[^\\s/?#]*@"));
    return text.replace(userInfo, QStringLiteral("\\1***@"));
}

} // namespace

namespace LogText {

QString brief(const QString &text, qsizetype maxChars)
{
    const QString shown = withoutUserInfo(withoutInlineData(text));
    if (shown.size() <= maxChars)
        return shown;
    return shown.left(maxChars) + QStringLiteral("… (%1 characters)").arg(text.size());
}

} // namespace LogText
