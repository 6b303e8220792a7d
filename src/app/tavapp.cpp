#include "tavapp.h"

#include "providerscope.h"

#include <QCoreApplication>
#include <QTimer>

#include <QCoro/QCoroTask>

namespace {

// Until the screens exist the app shows what the catalogue holds on the console.
QCoro::Task<> showCatalogue(ProviderScope &scope)
{
    ApiService *api = scope.apiServiceProvider.read();
    const auto stations = co_await api->getStations();
    if (!stations.ok()) {
        qInfo().noquote() << QStringLiteral("[Main] Could not load stations: ") + stations.error.value_or(QString());
        QCoreApplication::exit(1);
        co_return;
    }
    for (const RadioStation &station : *stations.data)
        qInfo().noquote() << QStringLiteral("[Main] ") + station.toString();
    const auto genres = co_await api->getGenres();
    const auto countries = co_await api->getCountries();
    qInfo().noquote() << QStringLiteral("[Main] %1 stations on page 1, %2 genres, %3 countries")
                                 .arg(stations.data->size())
                                 .arg(genres.data ? genres.data->size() : 0)
                                 .arg(countries.data ? countries.data->size() : 0);
    QCoreApplication::exit(0);
}

} // namespace

namespace TavApp {

int run(int argc, char *argv[])
{
    qSetMessagePattern(QStringLiteral("%{message}"));
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tavuro Radio"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tavuro"));

    ProviderScope scope(ApiConfig::fromDeployment());
    qInfo().noquote() << QStringLiteral("[Main] Catalogue server: ") + scope.config().baseUrl();
    QTimer::singleShot(0, &app, [&scope] { showCatalogue(scope); });
    return QCoreApplication::exec();
}

} // namespace TavApp
