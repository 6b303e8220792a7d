/*
 * Starts the catalogue server from the command line and runs it until the process ends. Options
 * are checked first, then the catalogue and title period are set, and only then does the port
 * open, so no request meets a half-configured server. Bad option values exit with 2, a port that
 * cannot be opened with 1.
 */
#include "catalogueserver.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <algorithm>
#include <cstdio>

#ifndef TAVURO_MEDIA_DIR
#define TAVURO_MEDIA_DIR ""
#endif

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("tavuro-catalogue"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Development catalogue server for Tavuro Radio (127.0.0.1 only)"));
    parser.addHelpOption();
    const QCommandLineOption portOption(QStringLiteral("port"), QStringLiteral("Port to listen on (0: any free port)."),
        QStringLiteral("N"), QStringLiteral("8765"));
    const QCommandLineOption mediaOption(QStringLiteral("media"), QStringLiteral("Folder with the MP3 loops."),
        QStringLiteral("DIR"), QStringLiteral(TAVURO_MEDIA_DIR));
    const QCommandLineOption titleOption(QStringLiteral("title-seconds"),
        QStringLiteral("How often the stream titles of stations without a now-playing record change."),
        QStringLiteral("N"), QStringLiteral("20"));
    const QCommandLineOption stationsOption(QStringLiteral("stations"),
        QStringLiteral("How many stations the catalogue holds (1 to 100000)."), QStringLiteral("N"),
        QString::number(SampleCatalogue::DefaultCount));
    parser.addOption(portOption);
    parser.addOption(stationsOption);
    parser.addOption(titleOption);
    parser.addOption(mediaOption);
    // Ends the process itself on --help or an unknown option.
    parser.process(app);

    bool portOk = false;
    const uint port = parser.value(portOption).toUInt(&portOk);
    // The range is checked before the cast to quint16, where 65536 would wrap to 0 and mean any
    // free port.
    if (!portOk || port > 65535) {
        std::fprintf(stderr, "tavuro-catalogue: --port takes a number from 0 to 65535\n");
        return 2;
    }

    bool stationsOk = false;
    const int stations = parser.value(stationsOption).toInt(&stationsOk);
    if (!stationsOk || stations < 1 || stations > 100000) {
        std::fprintf(stderr, "tavuro-catalogue: --stations takes a number from 1 to 100000\n");
        return 2;
    }

    CatalogueServer server(parser.value(mediaOption));
    // The constructor has already built a catalogue of the default size, so another is built only
    // for a different count.
    if (stations != SampleCatalogue::DefaultCount)
        server.catalogue() = SampleCatalogue(stations);
    // Text that is not a number reads as 0 and becomes 1 second, like zero and negative values.
    server.setStreamTitlePeriod(std::max(1, parser.value(titleOption).toInt()));
    // Only a warning, because the catalogue itself works without audio.
    if (!server.hasAudio())
        std::fprintf(stderr, "tavuro-catalogue: no audio loops in %s; streams will answer 404\n",
            qPrintable(parser.value(mediaOption)));
    if (!server.listen(quint16(port))) {
        std::fprintf(stderr, "tavuro-catalogue: cannot listen on 127.0.0.1:%u\n", port);
        return 1;
    }
    std::printf("[Catalogue] Listening on %s\n", qPrintable(server.baseUrl()));
    // Output to a pipe is buffered, so without the flush a program that waits for this line to
    // learn the port would hang.
    std::fflush(stdout);
    return QCoreApplication::exec();
}
