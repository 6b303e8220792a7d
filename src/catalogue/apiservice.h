#pragma once

#include "apiconfig.h"
#include "apiresponse.h"
#include "httpexchange.h"

#include <QJsonObject>
#include <QObject>
#include <QPair>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <optional>

class QNetworkAccessManager;

struct StationQuery
{
    QString search;
    QString country;
    QString genre;
    QString orderBy;
    int page = 1;
};

// The one client of the catalogue server. No operation lets a failure escape:
// every problem ends as a failed ApiResponse with a sentence for the user.
class ApiService : public QObject
{
    Q_OBJECT

public:
    static constexpr int PageSize = 50;
    // The answer, without a request, for a station the listener added
    // (an id below zero): the server never hears of those.
    static constexpr QLatin1String NotInCatalogue{"This station is not in the catalogue"};

    explicit ApiService(ApiConfig config, HttpLimits limits = {}, QObject *parent = nullptr);
    ~ApiService() override;

    [[nodiscard]] const ApiConfig &config() const { return m_config; }

    QCoro::Task<ApiResponse<QList<RadioStation>>> getStations(StationQuery query = {});
    QCoro::Task<ApiResponse<RadioStation>> getStation(qint64 id);
    QCoro::Task<std::optional<RadioStation>> getStationById(qint64 id);
    QCoro::Task<ApiResponse<QList<FilterItem>>> getCountries();
    QCoro::Task<ApiResponse<QList<FilterItem>>> getGenres();
    QCoro::Task<ApiResponse<RadioMetadata>> getNowPlaying(qint64 id);
    QCoro::Task<ApiResponse<QJsonObject>> voteForStation(qint64 id);
    QCoro::Task<> recordStationClick(qint64 id);

    // Requests already under way may still finish; no new request is sent.
    void dispose();

    // The user-facing text for a failure of the HTTP client.
    [[nodiscard]] static QString handleRequestError(const RequestFailure &failure);

    // "name=value" pairs joined by "&", form-encoded, in the given order.
    [[nodiscard]] static QByteArray formEncode(const QList<QPair<QString, QString>> &query);

private:
    QCoro::Task<HttpResult> request(QByteArray method, QString path, QByteArray query = {});

    ApiConfig m_config;
    HttpLimits m_limits;
    QNetworkAccessManager *m_client;
    bool m_closed = false;
};
