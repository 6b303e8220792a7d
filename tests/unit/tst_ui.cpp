/*
 * Runs Qt Test cases over the pieces between the app's data and its QML windows: window placement,
 * drawing in software, artwork decoding, licence and share texts, and the list models of
 * favourites, song history and recent stations. The cases with a `_data` partner are table driven:
 * the partner fills rows, and QFETCH reads one row per run of the test. The two persistent lists
 * are tested by a round trip, in which one object records into a file in a temporary directory and
 * a second object loads the same path, as a later run of the app would. Small builders at the top
 * make stations, heard songs and PNG bytes, so a test names just the values it depends on. The
 * window tests rely on initTestCase having chosen the software renderer first.
 */
#include "browsing/favoritelistmodel.h"
#include "localstate/recentstations.h"
#include "localstate/songhistory.h"
#include "ui/flatelevation.h"
#include "ui/licencenotices.h"
#include "ui/windowmemory.h"
#include "ui/windowplacement.h"
#include "ui/sharetext.h"
#include "ui/stationimageprovider.h"
#include "hostileserver.h"
#include "logcapture.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickImageResponse>
#include <QQuickWindow>
#include <QSignalSpy>

#include <QBuffer>
#include <QClipboard>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QImage>
#include <QNetworkAccessManager>
#include <QAbstractItemModelTester>
#include <QtTest>

namespace {

// An empty name is replaced by one derived from the id, so 5 gives "Station 5". Two calls with the
// same id therefore give equal names, which the test for unchanged records counts on. Use
// stationNamed when an empty or exact name matters.
RadioStation station(qint64 id, const QString &name = {})
{
    RadioStation s;
    s.stationId = id;
    s.stationName = name.isEmpty() ? QStringLiteral("Station %1").arg(id) : name;
    return s;
}

QList<RadioStation> stations(const QList<qint64> &ids)
{
    QList<RadioStation> list;
    for (qint64 id : ids)
        list.append(station(id));
    return list;
}

// Reads the ids through index() and data(), the way a view does, so the result shows what is on
// screen in row order and not the model's private state.
QList<qint64> rowIds(const FavoriteListModel &model)
{
    QList<qint64> ids;
    for (int row = 0; row < model.rowCount(); ++row)
        ids.append(model.data(model.index(row), FavoriteListModel::StationIdRole).toLongLong());
    return ids;
}

// Encodes a real PNG in memory. The single opaque colour compresses well, so even a very wide
// picture stays a small file and a test of its dimensions does not turn into a test of its byte
// size.
QByteArray png(int width, int height)
{
    QImage image(width, height, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order they are
// declared here, with initTestCase before the rest. A table function must be called exactly like
// its test plus `_data`; under another name it would run as a test of its own and the real test
// would find no rows.
class UiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The window opens where it was left while that is on a screen, and in
    // the middle of the screen under the pointer otherwise.
    void windowOpensWhereItWasLeft_data()
    {
        // The column types are fetched by the same type and name in the test, so both places must
        // change together. An empty optional stands for a window that has never been placed.
        QTest::addColumn<std::optional<QRect>>("saved");
        QTest::addColumn<QList<QRect>>("screens");
        QTest::addColumn<QRect>("expected");
        // The heights leave out part of each screen, as the area free for windows would. The
        // second screen begins at x 1920, where the first ends, so a window at x 2100 is visible
        // while both are given and on no screen once the right one is dropped.
        const QRect left(0, 0, 1920, 1050);
        const QRect right(1920, 0, 1280, 1000);
        // The centre is worked out from the default size of 400 by 700: (1920 - 400) / 2 = 760 and
        // (1050 - 700) / 2 = 175.
        QTest::newRow("never placed: the middle of the screen under the pointer")
            << std::optional<QRect>() << QList<QRect>{left} << QRect(760, 175, 400, 700);
        QTest::newRow("left on the screen") << std::optional(QRect(300, 120, 520, 760)) << QList<QRect>{left}
                                            << QRect(300, 120, 520, 760);
        QTest::newRow("left on the second screen") << std::optional(QRect(2100, 50, 520, 760))
                                                   << QList<QRect>{left, right} << QRect(2100, 50, 520, 760);
        // The saved size survives although the position does not: a window of 520 by 760 is
        // centred at (1920 - 520) / 2 = 700 and (1050 - 760) / 2 = 145, not shrunk to the default.
        QTest::newRow("on a screen no longer attached: the middle of the one under the pointer, its size kept")
            << std::optional(QRect(2100, 50, 520, 760)) << QList<QRect>{left} << QRect(700, 145, 520, 760);
        // The window spans y from -400 to 360, so much of it would still be visible. It is moved
        // all the same, because with the title bar out of reach the user could not drag it back.
        QTest::newRow("its title bar above every screen")
            << std::optional(QRect(300, -400, 520, 760)) << QList<QRect>{left} << QRect(700, 145, 520, 760);
        // Of the 520 pixels of width, 1920 - 1800 = 120 are still on the screen. That is enough to
        // take hold of, so the position is left exactly as saved instead of being pulled in.
        QTest::newRow("hanging off an edge but still grabbable") << std::optional(QRect(1800, 100, 520, 760))
                                                                 << QList<QRect>{left} << QRect(1800, 100, 520, 760);
        QTest::newRow("larger than the screen it is on: cut to fit")
            << std::optional(QRect(0, 0, 2500, 1400)) << QList<QRect>{left} << QRect(0, 0, 1920, 1050);
    }

    void windowOpensWhereItWasLeft()
    {
        QFETCH(std::optional<QRect>, saved);
        QFETCH(QList<QRect>, screens);
        QFETCH(QRect, expected);
        // The last argument plays the screen under the pointer. It is the first of the row's
        // screens here, so a fallback to the middle is expected on the left one.
        QCOMPARE(WindowPlacement::choose(saved, QSize(400, 700), screens, screens.first()), expected);
    }

    // The windows here are drawn in software, chosen once per process before the first.
    void initTestCase() { QQuickWindow::setGraphicsApi(QSGRendererInterface::Software); }
    void shareTextIsTheInvitationWithTheStationsPage();
    void licenceTextsFlowAndKeepTheirLists_data();
    void licenceTextsFlowAndKeepTheirLists();
    void raisedControlsAreDrawnInSoftware();
    void memoryGoesBackOnceTheWindowStandsStill();
    void onlyTheStyleElevationEffectsAreReplaced_data();
    void onlyTheStyleElevationEffectsAreReplaced();
    void onlyWebAddressesBecomePictures_data();
    void onlyWebAddressesBecomePictures();
    void inlineArtwork_data();
    void inlineArtwork();
    void oversizedPictureIsRefused();
    void endlessPictureDownloadIsCut_data();
    void endlessPictureDownloadIsCut();
    void favoriteRowsMoveRatherThanReset_data();
    void favoriteRowsMoveRatherThanReset();
    void favoriteRowAnnouncesOnlyAChangedRecord();
    void aRowMoveBecomesTheFavoritesReorder_data();
    void aRowMoveBecomesTheFavoritesReorder();
    void historyKeepsDistinctTitlesNewestFirstAcrossRuns();
    void historyKeepsTheLastTwoHundred();
    void unreadableHistoryIsKeptAside_data();
    void unreadableHistoryIsKeptAside();
    void recentStationsLatestFirstEachOnceAcrossRuns();
    void recentStationsSkipWhatIsNotAStation();
};

namespace {

// An empty artist leaves the field as it was constructed, so "no artist known" is not turned into
// an artist with an empty name. The title is set even when it is empty, because an empty title is
// a case the history has to turn down.
RadioMetadata heard(const QString &artist, const QString &title, qint64 stationId)
{
    RadioMetadata m;
    m.stationId = stationId;
    if (!artist.isEmpty())
        m.artist = artist;
    m.title = title;
    return m;
}

// Takes the name exactly as given, unlike station(), which fills in an empty one.
RadioStation stationNamed(qint64 id, const QString &name)
{
    RadioStation s;
    s.stationId = id;
    s.stationName = name;
    return s;
}

} // namespace

// A title repeated by the next poll is one entry; the same title on another
// station, or after another title, is a new one. The file gives the same
// list to the next run, and copying gives "Artist - Title".
void UiTest::historyKeepsDistinctTitlesNewestFirstAcrossRuns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.json"));
    const RadioStation one = stationNamed(1, QStringLiteral("Radio Jedan"));
    const RadioStation two = stationNamed(2, QStringLiteral("Radio Dva"));
    {
        // The block ends this object's life before the file is read again, so the second history
        // can have its songs from nowhere but the file.
        SongHistory history(path);
        history.load();
        // Checks the model's signals and indexes on each change and turns a breach of the model
        // contract into a test failure. It must be attached before the records below to see their
        // row insertions.
        QAbstractItemModelTester tester(&history, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(history.record(heard("Ana", "Kiša", 1), one));
        // The return value says whether an entry was added. This is the same artist, title and
        // station as the newest entry, so nothing changes.
        QVERIFY(!history.record(heard("Ana", "Kiša", 1), one));
        QVERIFY(!history.record(heard(QString(), QString(), 1), one)); // no title, nothing heard
        QVERIFY(history.record(heard(QString(), "Jingle", 1), one));
        // The same song as two calls ago counts again, because "Jingle" came between: the
        // comparison is with the newest entry, not with the whole list.
        QVERIFY(history.record(heard("Ana", "Kiša", 1), one));
        QVERIFY(history.record(heard("Ana", "Kiša", 2), two));
        QCOMPARE(history.count(), 4);
        // Row 3 is the oldest of the four entries, the first "Kiša". The rows from the top are
        // "Kiša" on Radio Dva, "Kiša" on Radio Jedan, "Jingle", and "Kiša" on Radio Jedan.
        history.copy(3);
        QCOMPARE(QGuiApplication::clipboard()->text(), "Ana - Kiša");
    }
    SongHistory again(path);
    again.load();
    QCOMPARE(again.count(), 4);
    const QModelIndex newest = again.index(0);
    QCOMPARE(newest.data(SongHistory::TextRole).toString(), "Ana - Kiša");
    QCOMPARE(newest.data(SongHistory::StationRole).toString(), "Radio Dva");
    QCOMPARE(again.index(2).data(SongHistory::TextRole).toString(), "Jingle");
    // A song without an artist comes back from the file still without one, and its text is the
    // bare title with no leading dash.
    QCOMPARE(again.index(2).data(SongHistory::ArtistRole).toString(), QString());
    QVERIFY(!newest.data(SongHistory::TimeRole).toString().isEmpty());

    // Clearing must reach the file as well as the rows: a third object loading the path finds
    // nothing, so cleared songs do not return in the next run.
    again.clear();
    SongHistory cleared(path);
    cleared.load();
    QCOMPARE(cleared.count(), 0);
}

void UiTest::historyKeepsTheLastTwoHundred()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.json"));
    SongHistory history(path);
    const RadioStation station = stationNamed(1, QStringLiteral("R"));
    // Records 25 songs more than fit. The titles are numbered from 0 to Limit + 24, so the 25
    // oldest, 0 to 24, drop out, the newest row is Limit + 24 and the last is "Song 25".
    for (int i = 0; i < SongHistory::Limit + 25; ++i)
        history.record(heard(QString(), QStringLiteral("Song %1").arg(i), 1), station);
    QCOMPARE(history.count(), SongHistory::Limit);
    QCOMPARE(history.textAt(0), QStringLiteral("Song %1").arg(SongHistory::Limit + 24));
    QCOMPARE(history.textAt(SongHistory::Limit - 1), "Song 25");
    // The first history is still alive here, so the file must already be up to date after the last
    // record and cannot depend on a write in the destructor.
    SongHistory again(path);
    again.load();
    QCOMPARE(again.songs(), history.songs());
}

void UiTest::unreadableHistoryIsKeptAside_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::newRow("not JSON") << QByteArray("{\"songs\": [ {\"title\": ");
    // This is valid JSON, but a bare array where the history expects an object, so passing the
    // parser is not enough to count as readable.
    QTest::newRow("another shape") << QByteArray(R"(["a","b"])");
    // One byte past the limit, which makes the file unreadable by its size.
    QTest::newRow("too large") << QByteArray(SongHistory::MaxFileBytes + 1, ' ');
}

// A file that cannot be read leaves the history empty and stays as it was
// until the first new title; then it is renamed aside, never overwritten.
void UiTest::unreadableHistoryIsKeptAside()
{
    QFETCH(QByteArray, contents);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("history.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(contents);
    file.close();

    // Must exist before load(), since the warning it is to catch is logged there.
    LogCapture log;
    SongHistory history(path);
    history.load();
    QCOMPARE(history.count(), 0);
    QVERIFY(log.lines().join('\n').contains(QStringLiteral("Could not read ")));
    // Loading alone neither renames nor adds a file. A run in which no song is heard leaves the
    // directory untouched.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), 1);

    // The first accepted title causes the write, and with it the rename. The checks that follow
    // want both halves: the old bytes unchanged under the new name, and a fresh file at the old
    // path holding this one song.
    QVERIFY(history.record(heard("A", "B", 1), stationNamed(1, QStringLiteral("R"))));
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("history.json.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), contents);
    SongHistory again(path);
    again.load();
    QCOMPARE(again.count(), 1);
}

// The Material style raises a pane, a switch's knob, menus and dialogs
// through a shader effect, which the software renderer does not draw: the
// app's stand-in must draw them, whole, in the window the app makes.
void UiTest::raisedControlsAreDrawnInSoftware()
{
    QQmlEngine engine;
    // Has to come before the QML is given to the component, because the URLs of the style's files
    // pass through the engine's interceptors while its types are loaded.
    FlatElevation::installWhereNeeded(&engine);
    QQmlComponent component(&engine);
    component.setData(R"(
import QtQuick
import QtQuick.Controls.Material
Window {
    width: 200; height: 100; color: "black"; visible: true
    Material.theme: Material.Dark
    Material.accent: "red"
    Pane { x: 100; y: 10; width: 80; height: 80; Material.elevation: 6; Material.background: "white" }
    Switch { x: 10; y: 10; checked: true }
}
)", QUrl());
    // Declared after the engine, so the window is destroyed first; objects made by a component
    // must not outlive their engine.
    std::unique_ptr<QObject> root(component.create());
    QVERIFY2(root, qPrintable(component.errorString()));
    auto *window = qobject_cast<QQuickWindow *>(root.get());
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->rendererInterface()->graphicsApi(), QSGRendererInterface::Software);
    const QImage frame = window->grabWindow();
    // The middle of the pane, which covers x 100 to 180 and y 10 to 90. If the raised background
    // were not drawn, the black window would show here instead of white.
    QCOMPARE(frame.pixelColor(140, 50), QColor(Qt::white));
    // The checked switch's knob is the accent; its track is the accent faded.
    int knob = 0;
    // Scans the left half alone, where the switch is, since the pane begins at x 100. Only exact
    // red counts, which leaves out the blended edge pixels and the faded track; hence a threshold
    // of 50 pixels and not an exact number.
    for (int y = 0; y < 100; ++y) {
        for (int x = 0; x < 100; ++x)
            knob += frame.pixelColor(x, y) == QColor(Qt::red);
    }
    QVERIFY2(knob > 50, qPrintable(QStringLiteral("%1 pixels of the knob drawn").arg(knob)));
}

// Once after each burst of frames, never while the window stands still.
void UiTest::memoryGoesBackOnceTheWindowStandsStill()
{
    QQuickWindow window;
    window.resize(100, 100);
    int given = 0;
    // Longer than a frame takes on a loaded machine, so that a burst is one.
    giveBackMemoryWhenStill(&window, [&given] { ++given; }, std::chrono::milliseconds(250));
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    // Showing the window is itself a burst of frames, and its end gives the first call. Waiting
    // for it here keeps it from being mixed up with the burst below.
    QTRY_COMPARE(given, 1);

    // A burst of frames, each asking for the next, gives back once at its end.
    int frames = 0;
    // Each of the first nine frames asks for another and the tenth does not, so the burst ends by
    // itself. The gaps between its frames are meant to stay under the 250 ms delay, which is why
    // the ten frames together raise the count by one.
    QObject::connect(&window, &QQuickWindow::frameSwapped, &window, [&] {
        if (++frames < 10)
            window.update();
    });
    window.update();
    QTRY_COMPARE(frames, 10);
    QTRY_COMPARE(given, 2);
    // Twice the delay with no frame drawn: a timer that kept repeating would have raised the count
    // by now.
    QTest::qWait(500);
    QCOMPARE(given, 2);
}

void UiTest::onlyTheStyleElevationEffectsAreReplaced_data()
{
    QTest::addColumn<QUrl>("url");
    QTest::addColumn<bool>("replaced");
    // The folder is part of what is matched, not just the file name. The same folder under a
    // resource path and under a directory on disk must both be recognised, as the style may be
    // loaded from either.
    const QString impl = "/QtQuick/Controls/Material/impl/";
    QTest::newRow("the effect, built in") << QUrl("qrc:/qt-project.org/imports" + impl + "ElevationEffect.qml") << true;
    QTest::newRow("the effect, on disk") << QUrl("file:///usr/lib/qt6/qml" + impl + "ElevationEffect.qml") << true;
    QTest::newRow("the rounded effect") << QUrl("qrc:/qt-project.org/imports" + impl + "RoundedElevationEffect.qml") << true;
    QTest::newRow("another file of the style") << QUrl("qrc:/qt-project.org/imports" + impl + "SwitchIndicator.qml") << false;
    QTest::newRow("a file of the app's own") << QUrl("qrc:/Tavuro/qml/common/Spinner.qml") << false;
    QTest::newRow("a name that only ends alike") << QUrl("qrc:/Tavuro/qml/MyElevationEffect.qml") << false;
}

void UiTest::onlyTheStyleElevationEffectsAreReplaced()
{
    QFETCH(QUrl, url);
    QFETCH(bool, replaced);
    FlatElevation flat;
    const QUrl stand = QUrl("qrc:/Tavuro/qml/common/FlatElevation.qml");
    QCOMPARE(flat.intercept(url, QQmlAbstractUrlInterceptor::QmlFile), replaced ? stand : url);
    // A qmldir request keeps its URL even for a matching address. The replacement is a QML
    // document and could not be read as a module listing.
    QCOMPARE(flat.intercept(url, QQmlAbstractUrlInterceptor::QmldirFile), url);
}

void UiTest::licenceTextsFlowAndKeepTheirLists_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("paragraphs");
    const QString gpl = QStringLiteral("This program is free software; you can redistribute it and/or modify\n"
                                       "it under the terms of the GNU General Public License as published by\n"
                                       "the Free Software Foundation.");
    // Full lines of prose are joined with single spaces into one paragraph, which the page can
    // then wrap to its own width.
    QTest::newRow("lines wrapped for width flow") << gpl
        << QStringList{QString(gpl).replace(QLatin1Char('\n'), QLatin1Char(' '))};
    const QString holders = QStringLiteral("Copyright:\n 1999-2000, Aaron Holtzman\n 2004-2005, Alex Beregszaszi");
    QTest::newRow("short lines keep their breaks") << holders << QStringList{holders};
    const QString longHolders = QStringLiteral("  1997-2001, ZSNES Team <zsknight@zsnes.com> <_demo_@zsnes.com>\n"
                                               "  1999-2001, Free Software Foundation, Inc");
    QTest::newRow("each holder has its line, however long") << longHolders << QStringList{longHolders};
    const QString table = QStringLiteral("    etc/mplayer-input.conf          unknown license, probably GPLv2+\n"
                                         "    etc/restore-old-bindings.conf   unknown license, probably GPLv2+");
    QTest::newRow("a table keeps its rows") << table << QStringList{table};
    const QString items = QStringLiteral("- Licence: LGPL-2.1-or-later, as the libraries say of their own build\n"
                                         "- Copyright: the FFmpeg developers");
    QTest::newRow("a list item begins a line") << items << QStringList{items};
    // Three things at once: a line holding just a dot separates paragraphs like a blank line, the
    // carriage return is dropped, and several blank lines in a row give no empty paragraph. The
    // leading space of a kept line stays.
    QTest::newRow("blank lines and a copyright file's dots part paragraphs")
        << QStringLiteral("License: ISC\n Permission to use.\n .\n THE SOFTWARE IS PROVIDED\r\n\n\nEnd")
        << QStringList{QStringLiteral("License: ISC\n Permission to use."), QStringLiteral(" THE SOFTWARE IS PROVIDED"),
                       QStringLiteral("End")};
}

// The licences page lists the notices by paragraph: licence prose reads as
// prose in a narrow window, while lists of holders and fields keep their lines.
void UiTest::licenceTextsFlowAndKeepTheirLists()
{
    QFETCH(QString, text);
    QFETCH(QStringList, paragraphs);
    QCOMPARE(LicenceNotices::paragraphsOf(text), paragraphs);
    // A long block is cut, so that no row of the list is screens high.
    QCOMPARE(LicenceNotices::paragraphsOf(QStringLiteral("a\nb\nc\nd\ne"), 2),
             (QStringList{QStringLiteral("a\nb"), QStringLiteral("c\nd"), QStringLiteral("e")}));
}

void UiTest::shareTextIsTheInvitationWithTheStationsPage()
{
    RadioStation station;
    station.stationId = 7;
    station.stationName = QStringLiteral("Radio Čakovec");
    // The page address ends in a form of the name, not in the id 7: "Radio Čakovec" is put in
    // lower case, Č becomes c and the space a hyphen, giving "radio-cakovec".
    const QString text = ShareText::forStation(station, QStringLiteral("https://catalogue.example"));
    QCOMPARE(text,
             QStringLiteral("🎶 Slušaj Radio Čakovec – bilo kada, bilo gdje!\n\nUključi omiljenu glazbu i lokalne vijesti "
                            "uz Tavuro radio aplikaciju 📻\nJednostavno slušaj Radio Čakovec i druge internet radio "
                            "postaje – bez šuma, bez komplikacija, samo dobra vibra.\n\n👉 Slušaj odmah:\n"
                            "https://catalogue.example/radio/radio-cakovec\n\n💡 Tavuro Radio – tvoja aplikacija za "
                            "glazbu, lokalne radio postaje i dobar ritam, doma i u pokretu."));
    // The dashes are en dashes and the pictographs are single code points.
    QCOMPARE(text.count(QChar(0x2013)), 3);
    // The code point lies beyond 16 bits, so a QString stores it as two units; building it with
    // fromUcs4 gives the pair to search for.
    QVERIFY(text.contains(QString::fromUcs4(U"\U0001F3B6")));
}

void UiTest::onlyWebAddressesBecomePictures_data()
{
    QTest::addColumn<QString>("address");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("http") << "http://127.0.0.1:8765/api/radio/stations/7/favicon" << true;
    QTest::newRow("https") << "https://art.example/cover.jpg" << true;
    QTest::newRow("file") << "file:///etc/passwd" << false;
    QTest::newRow("qrc") << "qrc:/Tavuro/qml/Main.qml" << false;
    QTest::newRow("ftp") << "ftp://art.example/cover.jpg" << false;
    // The scheme is right but the authority is empty, so the scheme alone does not decide. The
    // relative address below has neither.
    QTest::newRow("no host") << "http:///cover.jpg" << false;
    QTest::newRow("relative") << "cover.jpg" << false;
}

void UiTest::onlyWebAddressesBecomePictures()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
    // An empty source is the refusal. An accepted address comes back under the image provider's
    // own prefix, so QML asks the provider for it and does not load the address directly.
    const QString source = StationImageProvider::sourceFor(QUrl(address));
    QCOMPARE(!source.isEmpty(), accepted);
    if (accepted)
        QVERIFY(source.startsWith("image://station/url/"));
}

void UiTest::inlineArtwork_data()
{
    QTest::addColumn<QString>("artwork");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("error");
    QTest::newRow("png") << "data:image/png;base64," + QString::fromLatin1(png(4, 4).toBase64()) << true << QString();
    QTest::newRow("not base64") << QStringLiteral("data:image/png;base64,@@@not base64@@@") << false
                                << QStringLiteral("invalid Base64 data");
    QTest::newRow("text, not a picture") << "data:text/plain;base64," + QString::fromLatin1(QByteArray("hello").toBase64())
                                         << false << QStringLiteral("the artwork is not a picture");
    // A run of 'A' is valid Base64 but no picture, and still the error names the length. The size
    // limit therefore comes before any complaint about the contents. The number in the message is
    // written out, so a change of the limit must be made here too.
    QTest::newRow("too long") << "data:image/png;base64," + QString(ImageLimits::MaxInlineBase64Chars + 4, 'A') << false
                              << QStringLiteral("inline artwork larger than 1048576 characters");
}

void UiTest::inlineArtwork()
{
    QFETCH(QString, artwork);
    QFETCH(bool, shown);
    QFETCH(QString, error);
    QNetworkAccessManager network;
    StationImageProvider provider(&network);
    const StationImageProvider::Inline decoded = provider.decodeInline(artwork);
    // Source and error are checked together: a picture has a source and an empty error, a refusal
    // has no source and a reason.
    QCOMPARE(!decoded.source.isEmpty(), shown);
    QCOMPARE(decoded.error, error);
    if (shown)
        QVERIFY(decoded.source.startsWith("image://station/inline/"));
}

void UiTest::oversizedPictureIsRefused()
{
    QVERIFY(StationImageProvider::decode(png(64, 64)));
    // The requested size is applied while decoding, so the 64 by 64 picture comes out as 56 by 56.
    QCOMPARE(StationImageProvider::decode(png(64, 64), QSize(56, 56))->size(), QSize(56, 56));
    // One pixel too wide and only 8 high: each side is limited by itself, however small the area.
    QVERIFY(!StationImageProvider::decode(png(ImageLimits::MaxDimension + 1, 8)));
    QVERIFY(!StationImageProvider::decode("GIF89a\x01\x00\x01\x00"));

    // A chunk that claims to run far past the end of a small picture is
    // refused before the PNG decoder starts skipping it (seconds of work).
    QByteArray lying = png(8, 8);
    // Offset 33 is just after the 8 byte PNG signature and the 25 byte IHDR chunk, the first place
    // another chunk may stand. The 15 bytes are a length of 0x7ffffff0, the type tEXt and the 7
    // letters "Comment". That length is within what PNG allows, so it can be refused only by
    // comparing it with the bytes that are left.
    lying.insert(33, QByteArray("\x7f\xff\xff\xf0tEXtComment", 15));
    LogCapture log;
    QVERIFY(!StationImageProvider::decode(lying));
    // An empty log shows that the refusal came without a warning from the image code.
    QCOMPARE(log.lines(), QStringList());
    // The same picture without the inserted chunk decodes, so the chunk was the reason for the
    // refusal.
    QVERIFY(StationImageProvider::decode(png(8, 8)));
}

void UiTest::endlessPictureDownloadIsCut_data()
{
    HostileServer::addEndlessRows();
}

void UiTest::endlessPictureDownloadIsCut()
{
    QFETCH(HostileServer::Mode, mode);
    HostileServer hostile(mode, "image/png");
    QNetworkAccessManager network;
    StationImageProvider provider(&network);

    // Taken after the server and provider are set up, so that the growth measured belongs to the
    // download.
    const qint64 before = ProcessMemory::resetPeak();
    const QString source = StationImageProvider::sourceFor(QUrl(hostile.baseUrl() + "/api/radio/stations/7/favicon"));
    // The engine hands a provider the id without the scheme and provider name, so the prefix is
    // cut off here as well. The response belongs to the caller, and being declared last of the
    // three it goes before the provider and the network manager.
    std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(source.mid(QStringLiteral("image://station/").size()), QSize(56, 56)));
    // The spy is attached after the request, so the response must finish from the event loop and
    // not inside requestImageResponse; a signal sent earlier would be missed and the wait would
    // run out.
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    QVERIFY(finished.wait(20'000));
    const qint64 growth = ProcessMemory::peak() - before;

    QCOMPARE(response->errorString(), QStringLiteral("picture larger than %1 bytes").arg(ImageLimits::MaxDownloadBytes));
    std::fprintf(stderr, "peak memory growth %.1f MB, %.1f MB sent\n", growth / 1e6, hostile.bytesSent() / 1e6);
    // The two bounds cover different failures: memory growth shows whether the data was hoarded,
    // and the bytes sent show whether the transfer was really stopped and not just ignored. The
    // second needs room above the download limit, since data in socket buffers counts as sent.
    QVERIFY2(growth < 64 * 1024 * 1024, qPrintable(QString::number(growth)));
    QVERIFY2(hostile.bytesSent() < 16 * 1024 * 1024, qPrintable(QString::number(hostile.bytesSent())));
}

void UiTest::favoriteRowsMoveRatherThanReset_data()
{
    QTest::addColumn<QList<qint64>>("before");
    QTest::addColumn<QList<qint64>>("after");
    QTest::addColumn<int>("moves");
    QTest::addColumn<int>("inserts");
    QTest::addColumn<int>("removes");

    // Two moves are allowed because rows may be placed from the top down: 2 goes above 1, then 3
    // goes above 1. Dragging the last row to the top needs a single move the same way.
    QTest::newRow("first dragged below the last") << QList<qint64>{1, 2, 3} << QList<qint64>{2, 3, 1} << 2 << 0 << 0;
    QTest::newRow("last dragged above the first") << QList<qint64>{1, 2, 3} << QList<qint64>{3, 1, 2} << 1 << 0 << 0;
    QTest::newRow("one moved down a row") << QList<qint64>{1, 2, 3, 4} << QList<qint64>{2, 1, 3, 4} << 1 << 0 << 0;
    QTest::newRow("heart taken away") << QList<qint64>{1, 2, 3} << QList<qint64>{1, 3} << 0 << 0 << 1;
    QTest::newRow("heart given") << QList<qint64>{1, 2} << QList<qint64>{1, 2, 9} << 0 << 1 << 0;
    QTest::newRow("all cleared") << QList<qint64>{1, 2, 3} << QList<qint64>{} << 0 << 0 << 3;
    QTest::newRow("first load") << QList<qint64>{} << QList<qint64>{5, 6} << 0 << 2 << 0;
    QTest::newRow("same order") << QList<qint64>{1, 2, 3} << QList<qint64>{1, 2, 3} << 0 << 0 << 0;
    // One way within these counts: drop 3, leaving 1, 2, 4; move 4 to the front; insert 7 after
    // it; then move 2 above 1. That is two moves, one insert and one remove.
    QTest::newRow("reversed, one gone, one new")
        << QList<qint64>{1, 2, 3, 4} << QList<qint64>{4, 7, 2, 1} << 2 << 1 << 1;
}

void UiTest::favoriteRowsMoveRatherThanReset()
{
    QFETCH(QList<qint64>, before);
    QFETCH(QList<qint64>, after);
    QFETCH(int, moves);
    QFETCH(int, inserts);
    QFETCH(int, removes);

    FavoriteListModel model;
    // The first update comes before the tester and the spies, so the signals counted are those of
    // the second update alone.
    model.update(stations(before));
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    QSignalSpy moved(&model, &QAbstractItemModel::rowsMoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);

    model.update(stations(after));

    QCOMPARE(rowIds(model), after);
    QCOMPARE(model.count(), after.size());
    // A reset would make a view rebuild its rows and lose the movement, even though the final
    // order would be right.
    QCOMPARE(reset.count(), 0);
    // An upper bound, so that an update which finds a shorter way still passes. Inserts and
    // removes are exact, with one signal for each row.
    QVERIFY2(moved.count() <= moves, qPrintable(QString::number(moved.count())));
    QCOMPARE(inserted.count(), inserts);
    QCOMPARE(removed.count(), removes);
}

void UiTest::aRowMoveBecomesTheFavoritesReorder_data()
{
    QTest::addColumn<QList<qint64>>("ids");
    QTest::addColumn<QList<qint64>>("rows");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    // The new index is the gap to insert at, counted before the old entry is taken out. Moving row
    // 0 to row 2 of three is therefore 0 to 3, the gap after the last, while moving upwards gives
    // the target row itself.
    QTest::addColumn<QList<int>>("reorder"); // old index, new index; empty for none

    const QList<qint64> three{7, 12, 3};
    QTest::newRow("first below the last") << three << three << 0 << 2 << QList<int>{0, 3};
    QTest::newRow("last above the first") << three << three << 2 << 0 << QList<int>{2, 0};
    QTest::newRow("one down") << three << three << 0 << 1 << QList<int>{0, 2};
    QTest::newRow("one up") << three << three << 1 << 0 << QList<int>{1, 0};
    QTest::newRow("onto itself") << three << three << 1 << 1 << QList<int>{};
    QTest::newRow("past the end") << three << three << 0 << 3 << QList<int>{};
    QTest::newRow("from no row") << three << three << -1 << 1 << QList<int>{};
    // 12 did not load: rows and ids no longer line up.
    QTest::newRow("over a favourite without a row") << three << QList<qint64>{7, 3} << 0 << 1 << QList<int>{0, 3};
    QTest::newRow("up over a favourite without a row") << three << QList<qint64>{7, 3} << 1 << 0 << QList<int>{2, 0};
}

void UiTest::aRowMoveBecomesTheFavoritesReorder()
{
    QFETCH(QList<qint64>, ids);
    QFETCH(QList<qint64>, rows);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QList<int>, reorder);
    const auto got = FavoriteListModel::reorderFor(ids, rows, from, to);
    // Flattens "no reorder" to an empty list, so the table can hold both outcomes in one column.
    const QList<int> asked = got ? QList<int>{got->first, got->second} : QList<int>();
    QCOMPARE(asked, reorder);
}

void UiTest::favoriteRowAnnouncesOnlyAChangedRecord()
{
    FavoriteListModel model;
    model.update(stations({1, 2}));
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // New objects with equal contents must stay silent; otherwise each refresh would redraw the
    // whole list.
    model.update(stations({1, 2}));
    QCOMPARE(changed.count(), 0);

    model.update({station(1), station(2, QStringLiteral("Renamed"))});
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().value<QModelIndex>().row(), 1);
    QCOMPARE(model.data(model.index(1), Qt::DisplayRole).toString(), QStringLiteral("Renamed"));
}

// Provides main() with a GUI application object, which the windows and the clipboard need. The
// tests defined below still run, because they are found through the class and not by their place
// in the file.
QTEST_MAIN(UiTest)
#include "tst_ui.moc"

// A station played again moves to the front rather than listing twice; its
// record is the latest one; the oldest goes beyond the limit; the next run
// reads the same list.
void UiTest::recentStationsLatestFirstEachOnceAcrossRuns()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recent-stations.json"));
    const auto names = [](const RecentStations &recent) {
        QStringList list;
        for (const RadioStation &station : recent.stations())
            list << station.name();
        return list;
    };
    {
        RecentStations recent(path);
        recent.load();
        QAbstractItemModelTester tester(&recent, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(recent.record(stationNamed(1, QStringLiteral("Radio Jedan"))));
        QVERIFY(recent.record(stationNamed(2, QStringLiteral("Radio Dva"))));
        // Negative ids are accepted and survive the file like the others.
        QVERIFY(recent.record(stationNamed(-3, QStringLiteral("My own"))));
        // Recording the station already at the front with the same record changes nothing and
        // returns false. The next line returns true: station 1 comes up from the back, and its new
        // name replaces the old.
        QVERIFY(!recent.record(stationNamed(-3, QStringLiteral("My own"))));
        QVERIFY(recent.record(stationNamed(1, QStringLiteral("Radio Jedan HD"))));
        QCOMPARE(names(recent), (QStringList{"Radio Jedan HD", "My own", "Radio Dva"}));
        QCOMPARE(recent.index(0).data(RecentStations::NameRole).toString(), "Radio Jedan HD");
        QCOMPARE(recent.stationAt(1).value<RadioStation>().id(), -3);
        // Three stations fill rows 0 to 2, so row 3 is just past the end and gives an invalid
        // variant.
        QVERIFY(!recent.stationAt(3).isValid());
    }
    RecentStations again(path);
    again.load();
    QCOMPARE(names(again), (QStringList{"Radio Jedan HD", "My own", "Radio Dva"}));
    // Adds exactly Limit new stations, numbered from 10 to 9 + Limit. That pushes out the three
    // loaded ones, so the oldest left is "S10".
    for (int i = 10; i < 10 + RecentStations::Limit; ++i)
        again.record(stationNamed(i, QStringLiteral("S%1").arg(i)));
    QCOMPARE(again.count(), RecentStations::Limit);
    QCOMPARE(again.stations().first().name(), QStringLiteral("S%1").arg(9 + RecentStations::Limit));
    QCOMPARE(again.stations().last().name(), "S10");
    again.clear();
    RecentStations cleared(path);
    cleared.load();
    QCOMPARE(cleared.count(), 0);
}

// Entries that are not stations are skipped, not the whole file, and the
// file as it was is kept aside before the next write.
void UiTest::recentStationsSkipWhatIsNotAStation()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("recent-stations.json"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // One usable entry among five: an id that is not a number, an element that is not an object,
    // station 5, station 5 again, and a station without a name. For the repeated id the first
    // entry wins, so the name is "Pet".
    const QByteArray contents = "{\"stations\": [{\"id\": \"x\"}, 4, {\"id\": 5, \"name\": \"Pet\"},"
                                " {\"id\": 5, \"name\": \"Pet again\"}, {\"id\": 6, \"name\": \"\"}]}";
    file.write(contents);
    file.close();

    RecentStations recent(path);
    recent.load();
    QCOMPARE(recent.count(), 1);
    QCOMPARE(recent.stations().first().name(), "Pet");
    // The aside copy is looked for after this record, as it is made before the file is written
    // again. It must match the original byte for byte, so the skipped entries are not lost.
    QVERIFY(recent.record(stationNamed(7, QStringLiteral("Sedam"))));
    const QStringList aside = QDir(dir.path()).entryList({QStringLiteral("recent-stations.json.unreadable-*")}, QDir::Files);
    QCOMPARE(aside.size(), 1);
    QFile kept(dir.filePath(aside.first()));
    QVERIFY(kept.open(QIODevice::ReadOnly));
    QCOMPARE(kept.readAll(), contents);
}
