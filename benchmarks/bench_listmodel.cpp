// Cost of appending one page of stations to the list model when the list is
// short (page 1) and when it is long (page 200). A view only needs the new
// rows, so the two should cost about the same.
#include "browsing/stationlistmodel.h"

#include <QElapsedTimer>

#include <benchmark/benchmark.h>

namespace {

constexpr int PageSize = 50;

QList<RadioStation> stations(int count)
{
    QList<RadioStation> list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        RadioStation s;
        s.stationId = i + 1;
        s.stationName = QStringLiteral("Radio %1").arg(i);
        s.url = QStringLiteral("https://streams.example/%1").arg(i);
        s.tags = QStringLiteral("pop, rock");
        list.append(s);
    }
    return list;
}

void appendPage(benchmark::State &state)
{
    const int page = int(state.range(0));
    const QList<RadioStation> all = stations(page * PageSize);
    const QList<RadioStation> before = all.first((page - 1) * PageSize);
    StationListModel model;
    // Stand in for a view, which reads the new rows when they are inserted.
    qint64 seen = 0;
    QObject::connect(&model, &QAbstractItemModel::rowsInserted, [&](const QModelIndex &, int first, int last) {
        for (int row = first; row <= last; ++row)
            seen += model.data(model.index(row), StationListModel::StationIdRole).toLongLong();
    });
    for (auto _ : state) {
        model.replace(before);
        QElapsedTimer timer;
        timer.start();
        model.append(all, before.size());
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        model.replace({});
    }
    benchmark::DoNotOptimize(seen);
}

} // namespace

BENCHMARK(appendPage)
    ->Arg(1)
    ->Arg(200)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly();

BENCHMARK_MAIN();
