/*
 * Picks one translation from the listener's languages and installs it above the English plural
 * forms. Qt asks the translator installed last first, so a text the chosen one lacks falls through
 * to the English file and then to the source text. The name that was really installed also decides
 * the layout direction. The pseudo-language takes the same path, but its texts are made by
 * stretch() when they are asked for.
 */
#include "translations.h"
#include "applog.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QLocale>

namespace {

const QString Folder = QStringLiteral(":/i18n");
// Has no .qm file behind it: available() adds it by hand, and install() compares with it to know
// that there is nothing to load.
const QString Pseudo = QStringLiteral("en_XA");

QString fileOf(const QString &name)
{
    return Folder + QStringLiteral("/tavuro_") + name + QStringLiteral(".qm");
}

// "de-DE" -> "de_DE", "de"; "sr-Latn-RS" -> "sr_Latn_RS", "sr_Latn", "sr".
QStringList candidates(const QString &language)
{
    // replace() changes its string in place, so it works on a copy of the tag.
    QStringList parts = QString(language).replace(QLatin1Char('-'), QLatin1Char('_')).split(QLatin1Char('_'));
    QStringList names;
    while (!parts.isEmpty()) {
        names.append(parts.join(QLatin1Char('_')));
        parts.removeLast();
    }
    return names;
}

} // namespace

QStringList Translations::available()
{
    QStringList names{Pseudo};
    // The cut takes off 7 characters in front and 3 behind: "tavuro_de.qm" has 12, so mid(7, 2)
    // leaves "de".
    for (const QString &file : QDir(Folder).entryList({QStringLiteral("tavuro_*.qm")}, QDir::Files))
        names.append(file.mid(7, file.size() - 10));
    return names;
}

QString Translations::choose(const QStringList &languages)
{
    const QStringList known = available();
    for (const QString &language : languages) {
        // All forms of one language are tried before the next language. With "en-GB", "de" and no
        // en_GB file, "en" ends the search with an empty name and "de" is never reached.
        for (const QString &name : candidates(language)) {
            // English is the source; its file holds only plural forms.
            if (name == QLatin1String("en") || name == QLatin1String("C"))
                return QString();
            if (known.contains(name))
                return name;
        }
    }
    return QString();
}

QString Translations::install(const QStringList &languages)
{
    auto english = std::make_unique<QTranslator>();
    // installTranslator() takes no ownership, so m_installed must keep the object alive while the
    // application uses it.
    if (english->load(fileOf(QStringLiteral("en"))) && QCoreApplication::installTranslator(english.get()))
        m_installed.push_back(std::move(english));

    const QString chosen = choose(languages);
    std::unique_ptr<QTranslator> translator;
    if (chosen == Pseudo) {
        translator = std::make_unique<PseudoTranslator>();
    } else if (!chosen.isEmpty()) {
        translator = std::make_unique<QTranslator>();
        if (!translator->load(fileOf(chosen))) {
            qCWarning(lcApp).noquote() << QStringLiteral("[Main] Could not load the translation %1").arg(chosen);
            // Without this the empty translator would still be installed below and reported as the
            // language in use.
            translator.reset();
        }
    }
    const bool installed = translator && QCoreApplication::installTranslator(translator.get());
    if (installed) {
        m_installed.push_back(std::move(translator));
        qCInfo(lcApp).noquote() << QStringLiteral("[Main] Language: %1").arg(chosen);
    }
    const QString inUse = installed ? chosen : QString();
    // Goes by what was installed: if "ar" was chosen but did not load, the layout stays left to
    // right.
    const bool mirrored = !inUse.isEmpty() && QLocale(inUse).textDirection() == Qt::RightToLeft;
    QGuiApplication::setLayoutDirection(mirrored ? Qt::RightToLeft : Qt::LeftToRight);
    return inUse;
}

// "Play %1" has 4 letters outside its place holder, which gives 4 * 2 / 5 = 1 dot: "[Plåý %1 ·]".
// A text without letters gets no brackets.
QString PseudoTranslator::stretch(const QString &text)
{
    // The two strings pair up by position, so they must keep the same length and order.
    static const QString plain = QStringLiteral("AaCcEeIiNnOoSsUuYyZz");
    static const QString accented = QStringLiteral("ÅåÇçÉéÎîÑñÖöŠšÜüÝýŽž");
    QString out;
    out.reserve(text.size() * 3 / 2 + 4);
    int letters = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Place holders stay whole: %1 .. %99, %n, %L1.
        if (c == QLatin1Char('%') && i + 1 < text.size()) {
            qsizetype end = i + 1;
            if (text.at(end) == QLatin1Char('L'))
                ++end;
            if (end < text.size() && text.at(end) == QLatin1Char('n')) {
                ++end;
            } else {
                while (end < text.size() && text.at(end).isDigit())
                    ++end;
            }
            out += text.mid(i, end - i);
            // The loop's own ++i then lands on the first character after the place holder. A lone
            // % is copied by itself.
            i = end - 1;
            continue;
        }
        const qsizetype at = plain.indexOf(c);
        out += at >= 0 ? accented.at(at) : c;
        if (c.isLetter())
            ++letters;
    }
    // Longer by 40 % of the letters, as many translations are.
    if (letters > 0)
        out = QStringLiteral("[") + out + QLatin1Char(' ') + QString(qMax(1, letters * 2 / 5), QChar(0x00B7))
            + QLatin1Char(']');
    return out;
}

QString PseudoTranslator::translate(const char *, const char *sourceText, const char *, int) const
{
    // A null string tells Qt that there is no translation here. %n is left for Qt to fill in.
    return sourceText ? stretch(QString::fromUtf8(sourceText)) : QString();
}
