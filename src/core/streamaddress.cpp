/*
 * Judges, shows and compares the addresses of stations using QUrl. The three functions trim their
 * text themselves and share no state; problem() refuses an address at its first failed test, so
 * the order of the tests decides which message the listener sees.
 */
#include "streamaddress.h"

#include <QSet>
#include <QUrl>
#include <QCoreApplication>

namespace StreamAddress {

std::optional<QString> problem(const QString &text)
{
    const QString address = text.trimmed();
    if (address.isEmpty())
        return QCoreApplication::translate("StreamAddress", "Enter the stream's address");
    // Counted after trimming: 2048 characters pass, 2049 do not.
    if (address.size() > MaxLength)
        return QCoreApplication::translate("StreamAddress", "This address is too long");
    for (const QChar c : address) {
        if (c.isSpace() || c.category() == QChar::Other_Control)
            return QStringLiteral("A stream address has no spaces or line breaks");
    }
    // Strict mode reports malformed text as invalid where the default mode would try to mend it.
    const QUrl url(address, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // "file:", "/music/a.mp3", "\\server\share", "C:\Music" or "C:/Music".
    const bool drivePath = address.size() > 2 && address.at(0).isLetter() && address.at(1) == QLatin1Char(':')
        && (address.at(2) == QLatin1Char('\\') || address.at(2) == QLatin1Char('/'));
    // "//radio.example/live" names a host without saying how to reach it.
    if (address.startsWith(QLatin1String("//")))
        return QCoreApplication::translate("StreamAddress", "Enter the whole address, starting with http:// or https://");
    if (scheme == QLatin1String("file") || address.startsWith(QLatin1Char('/')) || address.startsWith(QLatin1Char('\\'))
        || drivePath)
        return QCoreApplication::translate("StreamAddress", "Files on this computer cannot be added: enter a web address (http:// or https://)");
    // Catches "radio.example/live", which has a dot but no scheme; without this test it would get
    // the message about other schemes.
    if (scheme.isEmpty() && address.contains(QLatin1Char('.')) && !address.contains(QLatin1String("://")))
        return QCoreApplication::translate("StreamAddress", "Enter the whole address, starting with http:// or https://");
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https"))
        return QCoreApplication::translate("StreamAddress", "Only web addresses (http:// or https://) can be added");
    if (!url.isValid() || url.host().isEmpty())
        return QCoreApplication::translate("StreamAddress", "This is not a valid web address");
    return std::nullopt;
}

QString host(const QString &address)
{
    const QUrl url(address.trimmed());
    const QString shown = url.host();
    // A host that mixes scripts ("pаypal.example" with a Cyrillic "а") may be
    // posing as another: it is shown as the letters that reach it.
    QSet<QChar::Script> scripts;
    for (const QChar c : shown) {
        if (c.isLetter() && c.script() != QChar::Script_Common && c.script() != QChar::Script_Inherited)
            scripts.insert(c.script());
    }
    // Latin and Cyrillic letters together make two scripts and give the "xn--" form; a host wholly
    // in Cyrillic counts one and stays as it was. Digits, dots and hyphens do not count.
    return scripts.size() > 1 ? url.host(QUrl::FullyEncoded) : shown;
}

// Full encoding makes "é" and "%C3%A9" in a path compare equal. The path keeps its case, so
// "/Live" and "/live" stay two addresses.
QString canonical(const QString &address)
{
    const QUrl url(address.trimmed());
    // Text that does not parse is compared as typed, so two different broken addresses are not
    // taken for doubles.
    if (!url.isValid())
        return address.trimmed();
    // QUrl already writes the scheme and the host in lower case.
    return url.adjusted(QUrl::NormalizePathSegments).toString(QUrl::FullyEncoded);
}

} // namespace StreamAddress
