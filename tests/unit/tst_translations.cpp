// The app in the listener's language: which translation a system's
// preferred languages choose, what it changes, and the pseudo-language
// that shows what a longer translation would clip.
#include "app/translations.h"

#include <QGuiApplication>
#include <QtTest>

class TranslationsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void everyShippedLanguageIsThere();
    void theFirstLanguageWithATranslationIsChosen_data();
    void theFirstLanguageWithATranslationIsChosen();
    void anInstalledTranslationSpeaksAndLaysOut_data();
    void anInstalledTranslationSpeaksAndLaysOut();
    void pseudoTextsAreLongerAndKeepTheirPlaceHolders_data();
    void pseudoTextsAreLongerAndKeepTheirPlaceHolders();
};

// English is in the list as a translation of its own, and so is the pseudo-language. Names here
// have an underscore, while the system's preferences use a hyphen.
void TranslationsTest::everyShippedLanguageIsThere()
{
    const QStringList names = Translations::available();
    for (const char *name : {"en", "de", "ar", "en_XA"})
        QVERIFY2(names.contains(QLatin1String(name)), name);
}

void TranslationsTest::theFirstLanguageWithATranslationIsChosen_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("chosen");

    QTest::newRow("German, by region") << QStringList{"de-DE", "de-Latn-DE", "de"} << "de";
    // There is no translation for the region, so the language alone decides.
    QTest::newRow("Austrian German") << QStringList{"de-AT"} << "de";
    QTest::newRow("Arabic") << QStringList{"ar-EG", "ar"} << "ar";
    // An empty name stands for the English texts, so there is no separate answer for having found
    // nothing.
    QTest::newRow("none of them: English") << QStringList{"fr-FR", "fr"} << "";
    QTest::newRow("a later choice") << QStringList{"fr-FR", "ar-MA"} << "ar";
    // English ends the search although it yields an empty name; going on to the next language
    // would give this listener German.
    QTest::newRow("English before German") << QStringList{"en-GB", "de"} << "";
    QTest::newRow("the C locale") << QStringList{"C"} << "";
    QTest::newRow("nothing") << QStringList{} << "";
    QTest::newRow("pseudo") << QStringList{"en-XA", "en-US", "en"} << "en_XA";
}

void TranslationsTest::theFirstLanguageWithATranslationIsChosen()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, chosen);
    QCOMPARE(Translations::choose(languages), chosen);
}

void TranslationsTest::anInstalledTranslationSpeaksAndLaysOut_data()
{
    QTest::addColumn<QStringList>("languages");
    QTest::addColumn<QString>("networkError");
    QTest::addColumn<QString>("twoStations");
    QTest::addColumn<QString>("oneVote");
    QTest::addColumn<Qt::LayoutDirection>("direction");

    // The expected texts cover three things a translation must handle: a place holder left in for
    // the caller, a plural, and a singular.
    QTest::newRow("English") << QStringList{"en-US"} << "Network error: %1"
                             << "2 stations"
                             << "1 vote" << Qt::LeftToRight;
    QTest::newRow("German") << QStringList{"de-DE"} << "Netzwerkfehler: %1"
                            << "2 Sender"
                            << "1 Stimme" << Qt::LeftToRight;
    // Arabic has forms of its own for one and two, so both texts are whole words without a
    // numeral. This is also the row that turns the layout round.
    QTest::newRow("Arabic") << QStringList{"ar-EG"} << QString::fromUtf8("خطأ في الشبكة: %1")
                            << QString::fromUtf8("محطتان") << QString::fromUtf8("صوت واحد") << Qt::RightToLeft;
    // A language the app does not have falls back to English, plurals too.
    QTest::newRow("French") << QStringList{"fr-FR"} << "Network error: %1"
                            << "2 stations"
                            << "1 vote" << Qt::LeftToRight;
}

void TranslationsTest::anInstalledTranslationSpeaksAndLaysOut()
{
    QFETCH(QStringList, languages);
    QFETCH(QString, networkError);
    QFETCH(QString, twoStations);
    QFETCH(QString, oneVote);
    QFETCH(Qt::LayoutDirection, direction);

    {
        // The inner block ends the object's life before the checks after it, which look at what
        // remains without it.
        Translations translations;
        translations.install(languages);
        // The place holder has to come through translation untouched, because it is filled in by
        // the caller afterwards.
        QCOMPARE(QCoreApplication::translate("ApiService", "Network error: %1"), networkError);
        QCOMPARE(QCoreApplication::translate("FilterChip", "%n stations", "", 2), twoStations);
        QCOMPARE(QCoreApplication::translate("VoteButton", "%n votes", "", 1), oneVote);
        QCOMPARE(QGuiApplication::layoutDirection(), direction);
    }
    // Gone with the object that installed them.
    QCOMPARE(QCoreApplication::translate("ApiService", "Network error: %1"), QString("Network error: %1"));
    // With no translation installed, only the number is put in. The source text has a single form,
    // so one station reads "1 stations"; the right singular depends on an installed translation,
    // even in English.
    QCOMPARE(QCoreApplication::translate("FilterChip", "%n stations", "", 1), QString("1 stations"));
}

void TranslationsTest::pseudoTextsAreLongerAndKeepTheirPlaceHolders_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("kept");

    QTest::newRow("plain") << "Settings" << QStringList{};
    QTest::newRow("numbered") << "Could not save %1: %2" << QStringList{"%1", "%2"};
    QTest::newRow("plural") << "Sleep in %n minutes" << QStringList{"%n"};
    // A stretcher that took only one digit after the percent sign would split %10, and one that
    // knew only digits would treat the L of %L2 as a letter to accent.
    QTest::newRow("two digits, localised") << "Station %10 of %L2" << QStringList{"%10", "%L2"};
    QTest::newRow("a line break") << "Add stations\nby tapping" << QStringList{"\n"};
}

void TranslationsTest::pseudoTextsAreLongerAndKeepTheirPlaceHolders()
{
    QFETCH(QString, text);
    QFETCH(QStringList, kept);

    const QString pseudo = PseudoTranslator::stretch(text);
    int letters = 0;
    for (const QChar c : text)
        letters += c.isLetter() ? 1 : 0;
    // The text must grow by at least two fifths of its letters, rounded down: "Settings" has 8, so
    // 3 more characters are needed and the result has at least 11. Letters in place holders count
    // as well.
    QVERIFY2(pseudo.size() >= text.size() + letters * 2 / 5, qPrintable(pseudo));
    for (const QString &placeHolder : kept)
        QVERIFY2(pseudo.contains(placeHolder), qPrintable(pseudo));
    // Every plain vowel that can be accented is.
    QVERIFY2(!pseudo.contains(QLatin1Char('a')) && !pseudo.contains(QLatin1Char('e')), qPrintable(pseudo));

    // Installed, it stands for every text, with %n still counted.
    Translations translations;
    QCOMPARE(translations.install({"en-XA"}), QString("en_XA"));
    // A context that no translation knows still gets the stretched text, so the pseudo-language
    // works on the source text and does not look it up.
    QCOMPARE(QCoreApplication::translate("Any", text.toUtf8().constData()), pseudo);
    // The count must be filled into the stretched text, which only works if %n came through whole.
    QVERIFY(QCoreApplication::translate("TrayMenu", "Sleep in %n minutes", "", 15).contains("15"));
}

// The layout direction belongs to QGuiApplication, so this test needs the main function that
// creates a GUI application.
QTEST_MAIN(TranslationsTest)
#include "tst_translations.moc"
