// Parsing cost of catalogue answers: a page as the list screen loads it, and a
// very large array as a worst case.
#include "catalogue/catalogueparser.h"
#include "catalogue/httpexchange.h"
#include "catalogue/radiostation.h"

#include <QJsonDocument>

#include <benchmark/benchmark.h>

namespace {

// Builds the answer's body by joining what each station's own toJson() writes inside a "data"
// array; a count of 0 gives an empty array.
QByteArray stationArray(int count)
{
    QByteArray json = "{\"data\":[";
    for (int i = 0; i < count; ++i) {
        RadioStation s;
        s.stationId = 100000 + i;
        s.stationName = QStringLiteral("Radio Čakovec %1 FM").arg(i);
        s.url = QStringLiteral("https://streams.example/listen/%1").arg(i);
        // Stations 0, 3, 6 and so on keep urlResolved unset, so 17 of a page of 50 go without it.
        if (i % 3)
            s.urlResolved = QStringLiteral("https://streams.example/stream/%1.mp3").arg(i);
        s.favicon = QStringLiteral("https://stations.example/icons/%1.png").arg(i);
        s.country = QStringLiteral("Croatia");
        s.countrycode = QStringLiteral("HR");
        s.language = QStringLiteral("croatian");
        s.tags = QStringLiteral("pop, rock,, jazz");
        s.bitrate = 128;
        s.codec = QStringLiteral("MP3");
        s.streamType = QStringLiteral("icecast");
        s.votes = i * 7;
        s.clickcount = i * 13;
        // The comma goes before each station but the first, since JSON allows none after the last.
        if (i)
            json += ',';
        json += s.toJson();
    }
    return json + "]}";
}

void parseStations(benchmark::State &state)
{
    // Built before the loop, so the time covers decoding and reading the stations but not making
    // the body.
    const QByteArray body = stationArray(int(state.range(0)));
    for (auto _ : state) {
        QString why;
        const auto decoded = HttpExchange::decode("application/json", body, &why);
        const QList<RadioStation> stations = CatalogueParser::stations(decoded->json);
        benchmark::DoNotOptimize(stations.size());
    }
    // Totals over all iterations, from which the library reports stations and bytes per second,
    // comparable between the two sizes.
    state.SetItemsProcessed(state.iterations() * state.range(0));
    state.SetBytesProcessed(state.iterations() * body.size());
}

} // namespace

BENCHMARK(parseStations)->Arg(50)->Arg(10000)->Unit(benchmark::kMicrosecond);
BENCHMARK_MAIN();
