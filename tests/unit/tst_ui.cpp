#include "ui/sharetext.h"
#include "ui/stationimageprovider.h"
#include "hostileserver.h"
#include "logcapture.h"

#include <QQuickImageResponse>
#include <QSignalSpy>

#include <QBuffer>
#include <QImage>
#include <QNetworkAccessManager>
#include <QtTest>

namespace {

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

class UiTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void shareTextIsTheInvitationWithTheStationsPage();
    void onlyWebAddressesBecomePictures_data();
    void onlyWebAddressesBecomePictures();
    void inlineArtwork_data();
    void inlineArtwork();
    void oversizedPictureIsRefused();
    void endlessPictureDownloadIsCut_data();
    void endlessPictureDownloadIsCut();
};

void UiTest::shareTextIsTheInvitationWithTheStationsPage()
{
    RadioStation station;
    station.stationId = 7;
    station.stationName = QStringLiteral("Radio Čakovec");
    const QString text = ShareText::forStation(station, QStringLiteral("https://catalogue.example"));
    QCOMPARE(text,
             QStringLiteral("🎶 Slušaj Radio Čakovec – bilo kada, bilo gdje!\n\nUključi omiljenu glazbu i lokalne vijesti "
                            "uz Tavuro radio aplikaciju 📻\nJednostavno slušaj Radio Čakovec i druge internet radio "
                            "postaje – bez šuma, bez komplikacija, samo dobra vibra.\n\n👉 Slušaj odmah:\n"
                            "https://catalogue.example/radio/radio-cakovec\n\n💡 Tavuro Radio – tvoja aplikacija za "
                            "glazbu, lokalne radio postaje i dobar ritam, doma i u pokretu."));
    // The dashes are en dashes and the pictographs are single code points.
    QCOMPARE(text.count(QChar(0x2013)), 3);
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
    QTest::newRow("no host") << "http:///cover.jpg" << false;
    QTest::newRow("relative") << "cover.jpg" << false;
}

void UiTest::onlyWebAddressesBecomePictures()
{
    QFETCH(QString, address);
    QFETCH(bool, accepted);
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
    QCOMPARE(!decoded.source.isEmpty(), shown);
    QCOMPARE(decoded.error, error);
    if (shown)
        QVERIFY(decoded.source.startsWith("image://station/inline/"));
}

void UiTest::oversizedPictureIsRefused()
{
    QVERIFY(StationImageProvider::decode(png(64, 64)));
    QCOMPARE(StationImageProvider::decode(png(64, 64), QSize(56, 56))->size(), QSize(56, 56));
    QVERIFY(!StationImageProvider::decode(png(ImageLimits::MaxDimension + 1, 8)));
    QVERIFY(!StationImageProvider::decode("GIF89a\x01\x00\x01\x00"));

    // A chunk that claims to run far past the end of a small picture is
    // refused before the PNG decoder starts skipping it (seconds of work).
    QByteArray lying = png(8, 8);
    lying.insert(33, QByteArray("\x7f\xff\xff\xf0tEXtComment", 15));
    LogCapture log;
    QVERIFY(!StationImageProvider::decode(lying));
    QCOMPARE(log.lines(), QStringList());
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

    const qint64 before = ProcessMemory::resetPeak();
    const QString source = StationImageProvider::sourceFor(QUrl(hostile.baseUrl() + "/api/radio/stations/7/favicon"));
    std::unique_ptr<QQuickImageResponse> response(
            provider.requestImageResponse(source.mid(QStringLiteral("image://station/").size()), QSize(56, 56)));
    QSignalSpy finished(response.get(), &QQuickImageResponse::finished);
    QVERIFY(finished.wait(20'000));
    const qint64 growth = ProcessMemory::peak() - before;

    QCOMPARE(response->errorString(), QStringLiteral("picture larger than %1 bytes").arg(ImageLimits::MaxDownloadBytes));
    std::fprintf(stderr, "peak memory growth %.1f MB, %.1f MB sent\n", growth / 1e6, hostile.bytesSent() / 1e6);
    QVERIFY2(growth < 64 * 1024 * 1024, qPrintable(QString::number(growth)));
    QVERIFY2(hostile.bytesSent() < 16 * 1024 * 1024, qPrintable(QString::number(hostile.bytesSent())));
}

QTEST_MAIN(UiTest)
#include "tst_ui.moc"
