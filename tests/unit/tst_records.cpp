/*
 * Checks how catalogue records are built from JSON or a raw stream title and turned back into
 * text: stations, now-playing metadata, filter items and the response wrapper. Most tests are
 * pairs: a `_data` slot fills a table of named rows, and Qt Test runs the slot of the same name
 * once per row, where QFETCH reads the columns by name. JSON texts go through one helper that
 * aborts on malformed input, so an expected JsonParseError comes from the record parsers and not
 * from a broken fixture. The test class has no data members, so a row can be run on its own.
 */
#include "catalogue/apiresponse.h"
#include "catalogue/filteritem.h"
#include "catalogue/jsonfields.h"
#include "catalogue/listextensions.h"
#include "catalogue/radiometadata.h"
#include "catalogue/radiostation.h"
#include "logcapture.h"

#include <QJsonDocument>
#include <QtTest>

namespace {

// Ends the whole run on malformed JSON. Otherwise a typo would yield an empty object, and a row
// expecting an exception for a missing id would pass for the wrong reason. Fixtures need an object
// at the top level: for an array, QJsonDocument::object() returns an empty object without
// reporting an error.
QJsonObject object(const QByteArray &json)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError)
        qFatal("bad fixture %s: %s", json.constData(), qPrintable(error.errorString()));
    return doc.object();
}

} // namespace

// Qt Test finds tests through the meta-object, so a new test runs only if it is declared as a
// private slot here. A table slot must carry the test's exact name plus `_data`; it is called to
// supply rows and is not counted as a test itself.
class RecordsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void stationFields_data();
    void stationFields();
    void stationParseErrors_data();
    void stationParseErrors();
    void stationJsonKeepsMemberOrderAndRoundTrips();
    void sharedWordsAreKeptOnce();
    void tagList_data();
    void tagList();
    void slug_data();
    void slug();
    void equalityIsById();
    void nowPlayingText_data();
    void nowPlayingText();
    void metadataFromJson_data();
    void metadataFromJson();
    void metadataParseErrors_data();
    void metadataParseErrors();
    void streamTitle_data();
    void streamTitle();
    void streamTitleIsBounded();
    void filterItems_data();
    void filterItems();
    void filterItemCountMustBeInteger();
    void responseTextForms();
};

void RecordsTest::stationFields_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("field");
    // A QVariant column lets one table hold texts, numbers and booleans; stationFields() compares
    // them as text.
    QTest::addColumn<QVariant>("expected");

    QTest::newRow("only id: default name") << QByteArray(R"({"id":1})") << "name" << QVariant("Unknown Station");
    QTest::newRow("only id: empty url") << QByteArray(R"({"id":1})") << "url" << QVariant("");
    QTest::newRow("only id: zero votes") << QByteArray(R"({"id":1})") << "votes" << QVariant(0);
    QTest::newRow("null name is absent") << QByteArray(R"({"id":1,"name":null})") << "name" << QVariant("Unknown Station");
    // 9007199254740993 is 2^53 + 1, the first integer a double cannot hold. Read through a double
    // it would come back as 9007199254740992, so this row fails unless the id is read as a 64-bit
    // integer.
    QTest::newRow("id beyond 2^53 keeps its digits") << QByteArray(R"({"id":9007199254740993})") << "id"
                                                     << QVariant(qint64(9007199254740993LL));
    QTest::newRow("largest id") << QByteArray(R"({"id":9223372036854775807})") << "id"
                                << QVariant(qint64(9223372036854775807LL));
    // Flags are lenient: the number 1 and true give true, while 0, 2, the text "1" and absence
    // give false without an error. This differs from votes, where a text value throws.
    QTest::newRow("hls 1") << QByteArray(R"({"id":1,"hls":1})") << "hls" << QVariant(true);
    QTest::newRow("hls true") << QByteArray(R"({"id":1,"hls":true})") << "hls" << QVariant(true);
    QTest::newRow("hls 0") << QByteArray(R"({"id":1,"hls":0})") << "hls" << QVariant(false);
    QTest::newRow("hls false") << QByteArray(R"({"id":1,"hls":false})") << "hls" << QVariant(false);
    QTest::newRow("hls text 1") << QByteArray(R"({"id":1,"hls":"1"})") << "hls" << QVariant(false);
    QTest::newRow("hls absent") << QByteArray(R"({"id":1})") << "hls" << QVariant(false);
    QTest::newRow("hls 2") << QByteArray(R"({"id":1,"hls":2})") << "hls" << QVariant(false);
    QTest::newRow("lastcheckok 1") << QByteArray(R"({"id":1,"lastcheckok":1})") << "lastcheckok" << QVariant(true);
    QTest::newRow("lastcheckok text 1") << QByteArray(R"({"id":1,"lastcheckok":"1"})") << "lastcheckok" << QVariant(false);
    QTest::newRow("votes given") << QByteArray(R"({"id":1,"votes":12})") << "votes" << QVariant(12);
    // Zero must stay distinct from absent: an absent bitrate becomes an invalid QVariant, which
    // prints as empty text, not as "0".
    QTest::newRow("bitrate 0") << QByteArray(R"({"id":1,"bitrate":0})") << "bitrate" << QVariant(0);
    QTest::newRow("unknown members ignored") << QByteArray(R"({"id":1,"homepage":[1,2],"name":"X"})") << "name"
                                             << QVariant("X");
    // The fallback from url_resolved to url depends on presence, not on content: null falls back
    // to "u", while the empty string in the next row is taken as it is.
    QTest::newRow("null url_resolved is absent") << QByteArray(R"({"id":1,"url":"u","url_resolved":null})")
                                                 << "streamUrl" << QVariant("u");
    QTest::newRow("empty url_resolved is used") << QByteArray(R"({"id":1,"url":"u","url_resolved":""})")
                                                << "streamUrl" << QVariant("");
}

// Parses the row's JSON, lays the station's fields out in a map under short names, and compares
// just the one the row asks for.
void RecordsTest::stationFields()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, field);
    QFETCH(QVariant, expected);
    const RadioStation s = RadioStation::fromJson(object(json));
    const QVariantMap actual{{"id", s.stationId},
                             {"name", s.stationName},
                             {"url", s.url},
                             {"votes", s.votes},
                             {"hls", s.hls},
                             {"lastcheckok", s.lastcheckok},
                             {"bitrate", s.bitrate ? QVariant(*s.bitrate) : QVariant()},
                             {"streamUrl", s.streamUrl()}};
    // A misspelt field name would give an invalid QVariant, which prints as empty text, so a row
    // expecting "" would pass without testing anything.
    QVERIFY2(actual.contains(field), qPrintable(field));
    // Comparing as text lets a row write a plain int or bool without matching the member's exact
    // integer type.
    QCOMPARE(actual.value(field).toString(), expected.toString());
}

// The id is the one member shown to be required, and null counts as missing. Other members may be
// absent, but when present with the wrong JSON type they make the whole station fail instead of
// falling back to a default.
void RecordsTest::stationParseErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("no id") << QByteArray(R"({"name":"X"})");
    QTest::newRow("null id") << QByteArray(R"({"id":null})");
    QTest::newRow("text id") << QByteArray(R"({"id":"5"})");
    QTest::newRow("fractional id") << QByteArray(R"({"id":5.5})");
    // This is 2^64, which no signed 64-bit integer can hold; it has to be refused, not rounded or
    // wrapped.
    QTest::newRow("id beyond 64 bits") << QByteArray(R"({"id":18446744073709551616})");
    QTest::newRow("fractional votes") << QByteArray(R"({"id":1,"votes":12.5})");
    QTest::newRow("text votes") << QByteArray(R"({"id":1,"votes":"12"})");
    QTest::newRow("numeric name") << QByteArray(R"({"id":1,"name":7})");
    QTest::newRow("boolean url") << QByteArray(R"({"id":1,"url":true})");
    QTest::newRow("array tags") << QByteArray(R"({"id":1,"tags":["rock"]})");
    QTest::newRow("text bitrate") << QByteArray(R"({"id":1,"bitrate":"128"})");
    QTest::newRow("object stream_type") << QByteArray(R"({"id":1,"stream_type":{}})");
}

void RecordsTest::stationParseErrors()
{
    QFETCH(QByteArray, json);
    QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)RadioStation::fromJson(object(json)));
}

// Stations parsed apart (other pages) hold one copy of the words they share;
// a server sending a new word with every station fills the pool and loses
// nothing.
void RecordsTest::sharedWordsAreKeptOnce()
{
    // Builds a station from a new JSON object on each call, with a description string built anew,
    // so two stations can end up with the same buffer only if the parser shares it.
    const auto parse = [](int id, const QString &country) {
        return RadioStation::fromJson(QJsonObject{{"id", id}, {"country", country}, {"codec", "MP3"},
            {"description", QString(60, u'd')}});
    };
    const RadioStation first = parse(1, QStringLiteral("Croatia"));
    const RadioStation second = parse(2, QStringLiteral("Croatia"));
    // These compare addresses, not text: they hold only when both stations point at one buffer.
    QCOMPARE(second.country->constData(), first.country->constData());
    QCOMPARE(second.codec->constData(), first.codec->constData());
    QCOMPARE(*second.description, *first.description);
    // The opposite check: the descriptions have equal text at different addresses, so they are not
    // shared.
    QVERIFY(second.description->constData() != first.description->constData());

    // Sends 5000 distinct words, "land 0" to "land 4999". Each must come back unchanged, also once
    // the pool takes no more.
    for (int i = 0; i < 5000; ++i) {
        const QString word = QStringLiteral("land %1").arg(i);
        QCOMPARE(*parse(i + 10, word).country, word);
    }
    // The flood must not push out a word that was already shared: a new station still gets the
    // buffer the first one holds.
    QCOMPARE(parse(3, QStringLiteral("Croatia")).country->constData(), first.country->constData());
}

void RecordsTest::stationJsonKeepsMemberOrderAndRoundTrips()
{
    // The input differs from the expected output on purpose: it has line breaks between members
    // and gives hls as 1, which is written back as true.
    const QByteArray full = R"({"id":9007199254740993,"name":"Radio \"Č\"\n","url":"http://a/s","url_resolved":"http://b/s",
        "favicon":"f","country":"Croatia","countrycode":"HR","language":"croatian","tags":"pop, rock",
        "description":"d","bitrate":128,"codec":"MP3","hls":1,"lastcheckok":true,"stream_type":"icecast",
        "votes":3,"clickcount":4})";
    const RadioStation s = RadioStation::fromJson(object(full));
    const QByteArray written = s.toJson();
    // Comparing bytes also fixes the member order. QJsonObject writes its keys sorted, which would
    // put bitrate before id, so serialising through one would fail here.
    QCOMPARE(written,
             QByteArray(R"({"id":9007199254740993,"name":"Radio \"Č\"\n","url":"http://a/s","url_resolved":"http://b/s",)"
                        R"("favicon":"f","country":"Croatia","countrycode":"HR","language":"croatian","tags":"pop, rock",)"
                        R"("description":"d","bitrate":128,"codec":"MP3","hls":true,"lastcheckok":true,)"
                        R"("stream_type":"icecast","votes":3,"clickcount":4})"));

    const RadioStation again = RadioStation::fromJson(object(written));
    QCOMPARE(again.toJson(), written);

    // Optional members that are absent are written as null, not left out, while name, url, votes,
    // clickcount and the flags are written with their defaults.
    const RadioStation bare = RadioStation::fromJson(object(R"({"id":2})"));
    QCOMPARE(bare.toJson(),
             QByteArray(R"({"id":2,"name":"Unknown Station","url":"","url_resolved":null,"favicon":null,"country":null,)"
                        R"("countrycode":null,"language":null,"tags":null,"description":null,"bitrate":null,"codec":null,)"
                        R"("hls":false,"lastcheckok":false,"stream_type":null,"votes":0,"clickcount":0})"));
    // Null must read back as absent, not as empty text or zero, or a second trip would change the
    // record.
    const RadioStation bareAgain = RadioStation::fromJson(object(bare.toJson()));
    QVERIFY(!bareAgain.urlResolved && !bareAgain.bitrate && !bareAgain.tags);
}

void RecordsTest::tagList_data()
{
    QTest::addColumn<QVariant>("tags");
    QTest::addColumn<QStringList>("expected");
    // Splitting at commas gives "rock", " pop", "", "  jazz " and ""; blanks are trimmed and the
    // two empty pieces dropped.
    QTest::newRow("blanks and empty pieces") << QVariant("rock, pop,,  jazz ,") << QStringList{"rock", "pop", "jazz"};
    QTest::newRow("empty text") << QVariant("") << QStringList{};
    QTest::newRow("absent") << QVariant() << QStringList{};
    QTest::newRow("duplicates stay") << QVariant("pop,pop") << QStringList{"pop", "pop"};
}

void RecordsTest::tagList()
{
    QFETCH(QVariant, tags);
    QFETCH(QStringList, expected);
    // The member is left unset for an invalid QVariant, so the "absent" row tests a missing value
    // and the "empty text" row a present but empty one.
    RadioStation s;
    if (tags.isValid())
        s.tags = tags.toString();
    QCOMPARE(s.tagList(), expected);
    // Reuses the row for firstOrNull: the first expected tag, or "none" when the list is empty,
    // which must match the optional's fallback.
    QCOMPARE(ListExtensions::firstOrNull(s.tagList()).value_or("none"), expected.value(0, "none"));
}

void RecordsTest::slug_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("expected");
    QTest::newRow("croatian letters and comma") << "Radio Čakovec 101,5 FM" << "radio-cakovec-101-5-fm";
    // One letter may become two: đ gives "dj", so a slug can be longer than its name.
    QTest::newRow("dj") << "Đurđevac" << "djurdjevac";
    QTest::newRow("capital letters lowered before replacing") << "ŠĆŽĐ" << "sczdj";
    QTest::newRow("edge dashes") << "--Radio--" << "radio";
    // Accented letters outside the replaced set are not reduced to a base letter: ü turns into a
    // dash like a symbol does.
    QTest::newRow("other accents") << "Grüne Welle" << "gr-ne-welle";
    // Dashes left by symbols are trimmed at the edges, so a name can end up with an empty slug,
    // and its share address then ends in "/radio/".
    QTest::newRow("only symbols") << "!!!" << "";
    QTest::newRow("other script") << "Радио 1" << "1";
    QTest::newRow("cut at 50") << QString(60, 'a') << QString(50, 'a');
    // Shows the order of steps: 49 letters, a space and 10 letters make 60 characters. The space
    // becomes a dash, edges are trimmed, and only then is the text cut to 50, leaving 49 letters
    // and the dash.
    QTest::newRow("cut after trimming may end in a dash") << QString(49, 'a') + " " + QString(10, 'b')
                                                          << QString(49, 'a') + "-";
}

void RecordsTest::slug()
{
    QFETCH(QString, name);
    QFETCH(QString, expected);
    RadioStation s;
    s.stationName = name;
    QCOMPARE(s.slug(), expected);
    QCOMPARE(s.shareUrl("https://x.example"), "https://x.example/radio/" + expected);
}

// a and b share id 5 under different names and are equal; a and c share a name but not an id and
// are not.
void RecordsTest::equalityIsById()
{
    RadioStation a, b, c;
    a.stationId = b.stationId = 5;
    a.stationName = "A";
    b.stationName = "B";
    c.stationId = 6;
    c.stationName = "A";
    QVERIFY(a == b);
    QVERIFY(!(a == c));
    QCOMPARE(a.toString(), "RadioStation(id: 5, name: A)");
}

// The rows fix the order of choice: a non-empty title, preceded by the artist if that is non-empty
// too, then a non-empty icy name, then the fixed text. An artist without a title is not shown.
void RecordsTest::nowPlayingText_data()
{
    QTest::addColumn<QVariant>("artist");
    QTest::addColumn<QVariant>("title");
    QTest::addColumn<QVariant>("icyName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("both") << QVariant("X") << QVariant("Y") << QVariant() << "X - Y";
    QTest::newRow("title only") << QVariant() << QVariant("Y") << QVariant("I") << "Y";
    QTest::newRow("empty title falls to icy name") << QVariant("X") << QVariant("") << QVariant("I") << "I";
    QTest::newRow("empty title, no icy name") << QVariant("X") << QVariant("") << QVariant() << "No metadata available";
    QTest::newRow("empty artist") << QVariant("") << QVariant("Y") << QVariant() << "Y";
    QTest::newRow("empty icy name") << QVariant() << QVariant() << QVariant("") << "No metadata available";
}

void RecordsTest::nowPlayingText()
{
    QFETCH(QVariant, artist);
    QFETCH(QVariant, title);
    QFETCH(QVariant, icyName);
    QFETCH(QString, expected);
    RadioMetadata m;
    m.stationId = 3;
    // Keeps unset apart from empty: an invalid QVariant leaves the optional without a value, while
    // QVariant("") stores an empty string.
    auto set = [](std::optional<QString> &field, const QVariant &v) {
        if (v.isValid())
            field = v.toString();
    };
    set(m.artist, artist);
    set(m.title, title);
    set(m.icyName, icyName);
    QCOMPARE(m.nowPlayingText(), expected);
    QCOMPARE(m.toString(), "RadioMetadata(stationId: 3, nowPlaying: " + expected + ")");
}

void RecordsTest::metadataFromJson_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("logLine");
    QTest::newRow("track absent falls back to title")
            << QByteArray(R"({"title":"News","artist":"A"})") << "News"
            << "[RadioMetadata] Parsing: track=News, artist=A, artwork=null";
    // As with url_resolved, presence decides: an empty track is kept as the title, and "News" is
    // ignored.
    QTest::newRow("empty track does not fall back")
            << QByteArray(R"({"track":"","title":"News"})") << ""
            << "[RadioMetadata] Parsing: track=, artist=null, artwork=null";
    // The 50 x's are followed by 30 y's so that a wrong cut shows: too long a prefix would include
    // a y, too short a one would lack an x.
    QTest::newRow("long artwork cut at 50")
            << QByteArray(R"({"track":"T","artwork":")" + QByteArray(50, 'x') + QByteArray(30, 'y') + R"("})")
            << "T" << "[RadioMetadata] Parsing: track=T, artist=null, artwork=" + QString(50, 'x') + "...";
    // The dots follow any artwork text, even one of 10 characters that was not cut; a missing
    // artwork prints as null without dots.
    QTest::newRow("short artwork whole")
            << QByteArray(R"({"track":"T","artwork":"0123456789"})") << "T"
            << "[RadioMetadata] Parsing: track=T, artist=null, artwork=0123456789...";
    // Metadata parsing accepts a bitrate of any JSON type, unlike a station's, where text throws.
    QTest::newRow("bitrate of any type") << QByteArray(R"({"track":"T","bitrate":{"a":1}})") << "T"
                                         << "[RadioMetadata] Parsing: track=T, artist=null, artwork=null";
}

void RecordsTest::metadataFromJson()
{
    QFETCH(QByteArray, json);
    QFETCH(QString, title);
    QFETCH(QString, logLine);
    // Has to exist before the parse, since the log line is written during fromJson.
    LogCapture log;
    const RadioMetadata m = RadioMetadata::fromJson(object(json), 42);
    QCOMPARE(m.stationId, 42);
    QCOMPARE(m.title.value_or("<absent>"), title);
    // Compares the full list, so a second line with this prefix would fail as well as a wrong one.
    QCOMPARE(log.linesStartingWith("[RadioMetadata] "), QStringList{logLine});
}

// Each object breaks one member's type. No row needs an id, because the station id is passed as an
// argument.
void RecordsTest::metadataParseErrors_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("numeric album, not kept") << QByteArray(R"({"album":3})");
    QTest::newRow("numeric track") << QByteArray(R"({"track":3})");
    QTest::newRow("boolean artist") << QByteArray(R"({"artist":true})");
    QTest::newRow("object icy_url") << QByteArray(R"({"icy_url":{}})");
    QTest::newRow("array genre") << QByteArray(R"({"genre":[]})");
}

void RecordsTest::metadataParseErrors()
{
    QFETCH(QByteArray, json);
    LogCapture quiet;
    QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)RadioMetadata::fromJson(object(json), 1));
}

void RecordsTest::filterItems_data()
{
    QTest::addColumn<bool>("country");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QString>("name");
    // Rows must stream qint64 values: Qt Test checks that the type matches the column's, and a
    // plain int literal would stop the run.
    QTest::addColumn<qint64>("count");
    // Names are converted to text, so 7 gives "7" and, further down, true gives "true". A missing
    // name gives an empty string and a missing count gives 0.
    QTest::newRow("country number, no count") << true << QByteArray(R"({"country":7})") << "7" << qint64(0);
    QTest::newRow("country with count") << true << QByteArray(R"({"country":"Croatia","count":12})") << "Croatia"
                                        << qint64(12);
    QTest::newRow("country absent") << true << QByteArray(R"({"count":1})") << "" << qint64(1);
    QTest::newRow("genre id only") << false << QByteArray(R"({"id":"jazz"})") << "jazz" << qint64(0);
    // Genres use their own member names: name comes before id, and the count is read from
    // station_count instead of count.
    QTest::newRow("genre name wins") << false << QByteArray(R"({"name":"rock","id":"x","station_count":3})") << "rock"
                                     << qint64(3);
    QTest::newRow("genre neither") << false << QByteArray(R"({"station_count":2})") << "" << qint64(2);
    QTest::newRow("genre boolean name") << false << QByteArray(R"({"name":true})") << "true" << qint64(0);
}

void RecordsTest::filterItems()
{
    QFETCH(bool, country);
    QFETCH(QByteArray, json);
    QFETCH(QString, name);
    QFETCH(qint64, count);
    const FilterItem item = country ? FilterItem::fromCountryJson(object(json)) : FilterItem::fromGenreJson(object(json));
    QCOMPARE(item.name, name);
    QCOMPARE(item.count, count);
}

// Counts are strict where names are lenient: the text "3" is not converted and 1.5 is not
// truncated.
void RecordsTest::filterItemCountMustBeInteger()
{
    QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)FilterItem::fromCountryJson(object(R"({"country":"X","count":"3"})")));
    QVERIFY_THROWS_EXCEPTION(JsonParseError, (void)FilterItem::fromGenreJson(object(R"({"name":"X","station_count":1.5})")));
}

void RecordsTest::responseTextForms()
{
    RadioStation s;
    s.stationId = 1;
    s.stationName = "A";
    QCOMPARE(ApiResponse<RadioStation>::success(s, 200).toString(),
             "ApiResponse.success(data: RadioStation(id: 1, name: A))");
    // A list prints its elements in brackets, separated by a comma and a space, each through the
    // station's own text form.
    QCOMPARE(ApiResponse<QList<RadioStation>>::success({s, s}).toString(),
             "ApiResponse.success(data: [RadioStation(id: 1, name: A), RadioStation(id: 1, name: A)])");
    QCOMPARE(ApiResponse<RadioStation>::failure("Station not found", 204).toString(),
             "ApiResponse.failure(error: Station not found, statusCode: 204)");
    // Without a status argument the code is absent and prints as null, not as 0.
    QCOMPARE(ApiResponse<RadioStation>::failure("x").toString(), "ApiResponse.failure(error: x, statusCode: null)");

    // Success without data prints as a failure, and callers do not count it.
    const ApiResponse<RadioStation> empty{std::nullopt, std::nullopt, true, 200};
    QCOMPARE(empty.toString(), "ApiResponse.failure(error: null, statusCode: 200)");
    QVERIFY(!empty.ok());
}

void RecordsTest::streamTitle_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<bool>("kept");
    QTest::addColumn<QString>("artist"); // "-" for none
    QTest::addColumn<QString>("title");

    QTest::newRow("artist and title") << "Ana Perić - Kiša" << true << "Ana Perić" << "Kiša";
    // Only the first separator splits, so later ones stay in the title.
    QTest::newRow("split at the first dash") << "A - B - C" << true << "A" << "B - C";
    QTest::newRow("no dash: all title") << "Station jingle" << true << "-" << "Station jingle";
    // The separator is a hyphen with a space on both sides, which keeps hyphenated names whole.
    QTest::newRow("hyphen without spaces") << "Jay-Z" << true << "-" << "Jay-Z";
    // The text is trimmed before the search: " - Song" becomes "- Song", which no longer holds a
    // spaced hyphen, so everything is title. The next row shows the same at the other end.
    QTest::newRow("leading dash: all title") << " - Song" << true << "-" << "- Song";
    QTest::newRow("trailing dash: all title") << "Band - " << true << "-" << "Band -";
    // Cleaning has to come before splitting: the spaced hyphen appears only once the tab after it
    // has become a space.
    QTest::newRow("line breaks and tabs become spaces")
        << "Band\r\n -\tSong\u0007" << true << "Band" << "Song";
    QTest::newRow("bidi controls dropped") << "\u202EBand - Song" << true << "Band" << "Song";
    // When nothing is left after cleaning, there is no metadata at all, not a record with an empty
    // title.
    QTest::newRow("empty") << "" << false << "-" << "";
    QTest::newRow("only spaces and controls") << "  \u0001\n " << false << "-" << "";
}

void RecordsTest::streamTitle()
{
    QFETCH(QString, raw);
    QFETCH(bool, kept);
    QFETCH(QString, artist);
    QFETCH(QString, title);
    const auto m = RadioMetadata::fromStreamTitle(raw, 5);
    QCOMPARE(m.has_value(), kept);
    // Dropped titles end here, since the checks below dereference the optional.
    if (!kept)
        return;
    QCOMPARE(m->stationId, 5);
    // The artist column is plain text and cannot be unset, so "-" stands for no artist; a row
    // cannot expect a real artist of that name.
    QCOMPARE(m->artist.has_value(), artist != QLatin1String("-"));
    if (m->artist)
        QCOMPARE(*m->artist, artist);
    QCOMPARE(m->titleText(), title);
}

void RecordsTest::streamTitleIsBounded()
{
    // A hostile stream's endless title: cut to the limit, never inside a
    // character made of two UTF-16 units.
    const QString emoji = QStringLiteral("\U0001F3B5");
    // The leading x puts each pair at an odd index (1 and 2, 3 and 4, and so on), so a plain cut
    // at an even limit such as 200 would end on the first half of a pair.
    const QString raw = QStringLiteral("x") + emoji.repeated(100000);
    const auto m = RadioMetadata::fromStreamTitle(raw, 1);
    QVERIFY(m);
    QVERIFY(m->titleText().size() <= RadioMetadata::StreamTitleLimit);
    // The lower bound catches cutting too much: avoiding a split pair may cost a unit or two, not
    // more.
    QVERIFY(m->titleText().size() >= RadioMetadata::StreamTitleLimit - 2);
    QVERIFY(!m->titleText().back().isHighSurrogate());
    QVERIFY(m->titleText().isValidUtf16());
}

// Runs with a QCoreApplication, so no display is needed. The .moc include below is required
// because the Q_OBJECT class is defined in a source file, and it must come after the class.
QTEST_GUILESS_MAIN(RecordsTest)
#include "tst_records.moc"
