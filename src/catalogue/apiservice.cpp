/*
 * Sends the catalogue requests and turns the answers into typed results. A call builds its path
 * and query and awaits request(); the result then goes through respond(), or through the call's
 * own checks where the answer needs them. Code that reads a body reports trouble by throwing
 * JsonParseError, which is caught before the call returns and becomes a failed ApiResponse. Calls
 * about a single station first turn away ids that isOwnId() claims, and after dispose() request()
 * fails without using the network.
 */
#include "apiservice.h"

#include "core/logtext.h"
#include "catalogueparser.h"
#include "cataloguelog.h"
#include "jsonfields.h"
#include "radiostation.h"

#include <QNetworkAccessManager>
#include <QCoreApplication>

namespace {

QString stationPath(qint64 id)
{
    return QStringLiteral("/api/radio/stations/") + QString::number(id);
}

QString unexpected(const JsonParseError &error)
{
    return QCoreApplication::translate("ApiService", "Unexpected error: %1").arg(error.description());
}

QJsonValue jsonOf(const HttpBody &body)
{
    // A body that is not JSON becomes a JSON null, and the reader of the value decides what that
    // means.
    return body.isJson ? body.json : QJsonValue();
}

// A list answer: JSON, or nothing at all. Text where a list belongs is most
// often a page put in the way by the network (a sign-in portal, a proxy's
// error page) and must not read as an empty catalogue.
QJsonValue listJsonOf(const HttpBody &body)
{
    // A body of blanks only counts as nothing and goes on as a null value.
    if (!body.isJson && !body.text.trimmed().isEmpty())
        throw JsonParseError(QStringLiteral("the answer is not JSON; a network that asks you to sign in first can cause this"));
    return jsonOf(body);
}

// A client failure, or a 2xx answer other than 200 (the call's own text).
template<typename T>
std::optional<ApiResponse<T>> unsuccessful(const HttpResult &result, const QString &non200Text)
{
    // The failure is looked at first because it has its own text and, for an error status, its own
    // code. An empty result tells the caller to go on and read the body.
    if (result.failure)
        return ApiResponse<T>::failure(ApiService::handleRequestError(*result.failure), result.failure->statusCode);
    if (result.statusCode != 200)
        return ApiResponse<T>::failure(non200Text, result.statusCode);
    return std::nullopt;
}

// The common shape of every call that answers with an ApiResponse: 200 is
// read by `read`, anything it cannot read is an unexpected error.
template<typename T, typename Read>
ApiResponse<T> respond(const HttpResult &result, const QString &non200Text, Read read)
{
    if (auto failed = unsuccessful<T>(result, non200Text))
        return *failed;
    try {
        // Only status 200 gets this far. `read` has to run inside the try, since throwing is how
        // it rejects a body; the failure made from that carries no status code.
        return ApiResponse<T>::success(read(result.body), 200);
    } catch (const JsonParseError &error) {
        return ApiResponse<T>::failure(unexpected(error));
    }
}

} // namespace

ApiService::ApiService(ApiConfig config, HttpLimits limits, QObject *parent)
    : QObject(parent)
    , m_config(std::move(config))
    , m_limits(limits)
    , m_client(new QNetworkAccessManager(this))
{
    // Redirects are followed, but not from https down to http, so a redirect cannot undo the https
    // rule of the base URL.
    m_client->setRedirectPolicy(QNetworkRequest::NoLessSafeRedirectPolicy);
}

ApiService::~ApiService() = default;

QByteArray ApiService::formEncode(const QList<QPair<QString, QString>> &query)
{
    // "*" stays as it is and "~" is escaped, which is the reverse of what toPercentEncoding() does
    // by default. A real plus sign is already "%2B" when the spaces are replaced, so the two
    // cannot be confused. "R&B *~" becomes "R%26B+*%7E".
    auto encode = [](const QString &text) {
        // application/x-www-form-urlencoded: UTF-8 percent-escapes, "+" for a space.
        return QUrl::toPercentEncoding(text, "*", "~").replace("%20", "+");
    };
    QByteArrayList pairs;
    for (const auto &[name, value] : query)
        pairs.append(encode(name) + '=' + encode(value));
    return pairs.join('&');
}

QCoro::Task<HttpResult> ApiService::request(QByteArray method, QString path, QByteArray query)
{
    // The arguments are taken by value because the coroutine may be suspended longer than the
    // caller's temporaries live. A closed client fails in the same way as a lost connection, so
    // callers need no extra case for it.
    if (m_closed) {
        HttpResult closed;
        closed.failure = RequestFailure{RequestFailureKind::ConnectionFailed, QStringLiteral("The client is closed"), {}};
        co_return closed;
    }
    QUrl url(m_config.baseUrl() + path);
    // The query is already encoded and plain ASCII, so fromLatin1() loses nothing.
    if (!query.isEmpty())
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    co_return co_await HttpExchange::send(m_client, method, url, m_limits);
}

QCoro::Task<ApiResponse<QList<RadioStation>>> ApiService::getStations(StationQuery query)
{
    QList<QPair<QString, QString>> pairs{{QStringLiteral("page"), QString::number(query.page)},
                                         {QStringLiteral("limit"), QString::number(PageSize)}};
    // An unset filter is left out instead of being sent empty. The first page with the genre
    // "jazz" asks for page=1&limit=50&genre=jazz.
    auto addIfGiven = [&pairs](const char *name, const QString &value) {
        if (!value.isEmpty())
            pairs.append({QString::fromLatin1(name), value});
    };
    addIfGiven("search", query.search);
    addIfGiven("genre", query.genre);
    addIfGiven("country", query.country);
    addIfGiven("sort", query.orderBy);

    const HttpResult result = co_await request("GET", QStringLiteral("/api/radio/stations"), formEncode(pairs));
    // The parser counts unreadable records here while respond() runs. respond() knows nothing of
    // the count and leaves it at 0, so it is copied into the response afterwards; StationsNotifier
    // needs it to tell a full page from the last one.
    int skipped = 0;
    ApiResponse<QList<RadioStation>> response = respond<QList<RadioStation>>(
            result, QCoreApplication::translate("ApiService", "Failed to load stations"),
            [&skipped](const HttpBody &body) { return CatalogueParser::stations(listJsonOf(body), &skipped); });
    response.skipped = skipped;
    co_return response;
}

QCoro::Task<ApiResponse<RadioStation>> ApiService::getStation(qint64 id)
{
    if (RadioStation::isOwnId(id))
        co_return ApiResponse<RadioStation>::failure(NotInCatalogue);
    const HttpResult result = co_await request("GET", stationPath(id));
    co_return respond<RadioStation>(result, QCoreApplication::translate("ApiService", "Station not found"), [](const HttpBody &body) {
        return CatalogueParser::station(jsonOf(body));
    });
}

QCoro::Task<std::optional<RadioStation>> ApiService::getStationById(qint64 id)
{
    // For callers that only need the station: the reason for a failure is dropped.
    const ApiResponse<RadioStation> response = co_await getStation(id);
    if (response.ok())
        co_return response.data;
    co_return std::nullopt;
}

QCoro::Task<ApiResponse<QList<FilterItem>>> ApiService::getCountries()
{
    // The request is not paged, so no count of skipped records is taken and the response's count
    // stays 0.
    const HttpResult result = co_await request("GET", QStringLiteral("/api/radio/countries"));
    co_return respond<QList<FilterItem>>(result, QCoreApplication::translate("ApiService", "Failed to load countries"),
                                         [](const HttpBody &body) { return CatalogueParser::countries(listJsonOf(body)); });
}

QCoro::Task<ApiResponse<QList<FilterItem>>> ApiService::getGenres()
{
    const HttpResult result = co_await request("GET", QStringLiteral("/api/radio/genres"));
    co_return respond<QList<FilterItem>>(result, QCoreApplication::translate("ApiService", "Failed to load genres"),
                                         [](const HttpBody &body) { return CatalogueParser::genres(listJsonOf(body)); });
}

QCoro::Task<ApiResponse<RadioMetadata>> ApiService::getNowPlaying(qint64 id)
{
    if (RadioStation::isOwnId(id))
        co_return ApiResponse<RadioMetadata>::failure(NotInCatalogue);
    const HttpResult result = co_await request("GET", stationPath(id) + QStringLiteral("/now-playing"));
    // respond() is not used here because an answer without "data" gets its own sentence, not the
    // one for an unreadable body.
    if (auto failed = unsuccessful<RadioMetadata>(result, QCoreApplication::translate("ApiService", "Failed to get now playing info")))
        co_return *failed;
    const QJsonValue body = jsonOf(result.body);
    // toObject() gives an empty object for a body of any other type, so "data" is then simply
    // undefined.
    const QJsonValue data = body.toObject().value(QLatin1String("data"));
    if (JsonFields::isAbsent(data))
        co_return ApiResponse<RadioMetadata>::failure(QCoreApplication::translate("ApiService", "No metadata available"));
    try {
        // Data that is present but of another type, such as a number, is an unexpected error and
        // not a lack of metadata.
        if (!data.isObject())
            throw JsonParseError(QStringLiteral("member \"data\" must be an object"));
        qCInfo(lcCatalogue).noquote() << QStringLiteral("[API] Now playing data: ") + LogText::brief(Describe::text(data.toObject()));
        co_return ApiResponse<RadioMetadata>::success(RadioMetadata::fromJson(data.toObject(), id), 200);
    } catch (const JsonParseError &error) {
        qCInfo(lcCatalogue).noquote() << QStringLiteral("[API] getNowPlaying error: ") + error.description();
        co_return ApiResponse<RadioMetadata>::failure(unexpected(error));
    }
}

QCoro::Task<ApiResponse<QJsonObject>> ApiService::voteForStation(qint64 id)
{
    if (RadioStation::isOwnId(id))
        co_return ApiResponse<QJsonObject>::failure(NotInCatalogue);
    const HttpResult result = co_await request("POST", stationPath(id) + QStringLiteral("/vote"));
    // Another status than 200 is not turned away here, as unsuccessful() would do: the body is
    // read first because it may hold the server's own error text.
    if (result.failure)
        co_return ApiResponse<QJsonObject>::failure(handleRequestError(*result.failure), result.failure->statusCode);
    try {
        if (!result.body.isJson || !result.body.json.isObject())
            throw JsonParseError(QStringLiteral("vote answer must be a JSON object"));
        const QJsonObject body = result.body.json.toObject();
        const QJsonValue success = body.value(QLatin1String("success"));
        // All three must hold. A "success" of 1 or "true" as text counts as a failed vote, and so
        // does a true one under status 201.
        if (result.statusCode == 200 && success.isBool() && success.toBool()) {
            const QJsonValue data = body.value(QLatin1String("data"));
            if (!data.isObject())
                throw JsonParseError(QStringLiteral("member \"data\" must be an object"));
            co_return ApiResponse<QJsonObject>::success(data.toObject(), 200);
        }
        // The server's text is preferred; the general sentence stands in when there is none.
        const std::optional<QString> error = JsonFields::optionalText(body, QStringLiteral("error"));
        co_return ApiResponse<QJsonObject>::failure(error.value_or(QCoreApplication::translate("ApiService", "Failed to vote")), result.statusCode);
    } catch (const JsonParseError &error) {
        co_return ApiResponse<QJsonObject>::failure(unexpected(error));
    }
}

QCoro::Task<> ApiService::recordStationClick(qint64 id)
{
    if (RadioStation::isOwnId(id))
        co_return;
    // A play count that does not arrive changes nothing for the listener.
    (void)co_await request("POST", stationPath(id) + QStringLiteral("/click"));
}

void ApiService::dispose()
{
    // Nothing here sets the flag back, so a closed client stays closed.
    m_closed = true;
}

QString ApiService::handleRequestError(const RequestFailure &failure)
{
    switch (failure.kind) {
    case RequestFailureKind::ConnectTimeout:
        return QCoreApplication::translate("ApiService", "Connection timeout. Please check your internet connection.");
    case RequestFailureKind::ReceiveTimeout:
        return QCoreApplication::translate("ApiService", "Server took too long to respond.");
    case RequestFailureKind::ErrorStatus:
        if (failure.statusCode == 404)
            return QCoreApplication::translate("ApiService", "Resource not found.");
        if (failure.statusCode == 500)
            return QCoreApplication::translate("ApiService", "Server error. Please try again later.");
        // Other codes are shown as a number: 503 gives "Server error: 503", and a failure without
        // a code shows 0.
        return QCoreApplication::translate("ApiService", "Server error: %1").arg(failure.statusCode.value_or(0));
    case RequestFailureKind::ConnectionFailed:
        return QCoreApplication::translate("ApiService", "Cannot connect to server. Please check if the server is running.");
    case RequestFailureKind::Other:
        // Leaves the switch for the general sentence, the only one that shows the failure's own
        // message.
        break;
    }
    return QCoreApplication::translate("ApiService", "Network error: %1").arg(failure.message);
}
