#pragma once

#include "httpbody.h"
#include "requestfailure.h"

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <QCoro/QCoroTask>

#include <chrono>
#include <optional>

class QNetworkAccessManager;

struct HttpLimits
{
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds receiveTimeout{30'000};
    // The whole exchange, however the bytes trickle in.
    std::chrono::milliseconds deadline{60'000};
    qint64 maxBodyBytes = 8 * 1024 * 1024;
    int maxRedirects = 5;
};

struct HttpResult
{
    std::optional<RequestFailure> failure;
    int statusCode = 0;
    HttpBody body;
};

// One request on the shared client: time-outs for connecting and for waiting on
// data told apart, an overall deadline, a body cut off as it passes its cap, at most maxRedirects redirects and never a
// step down from https, every header (never a body) logged with "[API] ".
namespace HttpExchange {

[[nodiscard]] QCoro::Task<HttpResult> send(QNetworkAccessManager *client, QByteArray method, QUrl url, HttpLimits limits);

} // namespace HttpExchange
