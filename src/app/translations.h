#pragma once

#include <QString>
#include <QStringList>
#include <QTranslator>

#include <memory>
#include <vector>

// The app in the listener's language. English is the source: its own file
// only gives the plural forms ("1 station", "2 stations"); every other
// language shipped has a complete translation, chosen from the system's
// preferred languages in their order. With a right-to-left language the
// whole layout mirrors.
//
// "en-XA", the usual tag of the accented pseudo-language, shows every text
// longer and accented, to see what a translation would clip.
class Translations
{
public:
    // The first of `languages` (BCP 47 tags, as QLocale::uiLanguages() gives
    // them) that the app has a translation for, as the name of that
    // translation ("de", "ar", "en_XA"); empty for English.
    [[nodiscard]] static QString choose(const QStringList &languages);

    // Installs the English plural forms and the translation chosen for
    // `languages` on the running application, and sets its layout
    // direction. Returns the name of the translation in use.
    QString install(const QStringList &languages);

    // The translations the app carries, by name.
    [[nodiscard]] static QStringList available();

private:
    std::vector<std::unique_ptr<QTranslator>> m_installed;
};

// Every text longer by 40 % and its letters accented, its place holders
// (%1, %n) and markup left as they are. Nothing is shipped for it: it is
// made from the English texts as they are asked for.
class PseudoTranslator : public QTranslator
{
public:
    using QTranslator::QTranslator;

    [[nodiscard]] static QString stretch(const QString &text);

    [[nodiscard]] QString translate(
        const char *context, const char *sourceText, const char *disambiguation = nullptr, int n = -1) const override;
    [[nodiscard]] bool isEmpty() const override { return false; }
};
