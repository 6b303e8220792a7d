/*
 * Runs one HTTP request as a coroutine and reports either a decoded body or a single classified
 * failure. Timers and size checks watch the reply while the coroutine is suspended, and the first
 * of them to object records its reason in a shared Watch and aborts the reply. After the wait,
 * send() weighs that reason, the HTTP status, the network error and the body in a fixed order.
 * Request, redirects, failure and response are logged along the way.
 */
#include "httpexchange.h"

#include "core/logtext.h"
#include "cataloguelog.h"
#include "core/boundedbody.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <QCoro/QCoroNetworkReply>

#include <memory>

namespace {

void log(const QString &line)
{
    qCInfo(lcCatalogue).noquote() << QStringLiteral("[API] ") + LogText::brief(line, 2000);
}

// There is no default label, so a compiler can warn when a new kind is not handled; Other leaves
// the switch for the shared return.
QString kindName(RequestFailureKind kind)
{
    switch (kind) {
    case RequestFailureKind::ConnectTimeout: return QStringLiteral("connect timeout");
    case RequestFailureKind::ReceiveTimeout: return QStringLiteral("receive timeout");
    case RequestFailureKind::ErrorStatus: return QStringLiteral("bad status");
    case RequestFailureKind::ConnectionFailed: return QStringLiteral("connection failed");
    case RequestFailureKind::Other: break;
    }
    return QStringLiteral("other");
}

void logRequest(const QByteArray &method, const QNetworkRequest &request, const HttpLimits &limits)
{
    log(QStringLiteral("--> %1 %2").arg(QString::fromLatin1(method), request.url().toString()));
    log(QStringLiteral("    options: responseType=json, followRedirects=true, maxRedirects=%1, persistentConnection=true, "
                       "connectTimeout=%2ms, receiveTimeout=%3ms, sendTimeout=none, extra={}")
                .arg(limits.maxRedirects)
                .arg(limits.connectTimeout.count())
                .arg(limits.receiveTimeout.count()));
    for (const QByteArray &name : request.rawHeaderList())
        log(QStringLiteral("    %1: %2").arg(QString::fromLatin1(name), QString::fromLatin1(request.rawHeader(name))));
}

void logResponse(QNetworkReply *reply, int redirects)
{
    // Without a status no HTTP answer arrived, so there is nothing to log.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!status.isValid())
        return;
    const QString reason = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    // Reason and URL go into one arg() call, which fills both in a single pass: a "%2F" inside
    // either is not taken for placeholder 2.
    log(QStringLiteral("<-- %1%2 %3").arg(status.toInt()).arg(reason.isEmpty() ? QString() : QLatin1Char(' ') + reason,
                                          reply->url().toString()));
    if (redirects > 0)
        log(QStringLiteral("    redirects: %1").arg(redirects));
    for (const auto &[name, value] : reply->rawHeaderPairs())
        log(QStringLiteral("    %1: %2").arg(QString::fromLatin1(name), QString::fromLatin1(value)));
}

// Maps only Qt's own errors. ReceiveTimeout and ErrorStatus are not produced here, because send()
// decides them from its timers and the status; a refused redirect ends up as Other.
RequestFailureKind classify(QNetworkReply::NetworkError error)
{
    switch (error) {
    case QNetworkReply::TimeoutError:
    case QNetworkReply::ProxyTimeoutError:
        return RequestFailureKind::ConnectTimeout;
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyNotFoundError:
        return RequestFailureKind::ConnectionFailed;
    default:
        return RequestFailureKind::Other;
    }
}

// What the request's own watchdogs decided, if anything.
struct Watch
{
    std::optional<RequestFailure> abortedFor;
    int redirects = 0;
};

} // namespace

namespace HttpExchange {

// The arguments are taken by value so that the coroutine frame owns them across the suspension:
// url is still needed for the failure line afterwards. The client is used unchecked and must not
// be null.
QCoro::Task<HttpResult> send(QNetworkAccessManager *client, QByteArray method, QUrl url, HttpLimits limits)
{
    QNetworkRequest request(url);
    request.setRawHeader("Accept", "application/json");
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(limits.maxRedirects);
    request.setTransferTimeout(0); // our own watchdogs below tell connect and receive time-outs apart
    logRequest(method, request, limits);

    QNetworkReply *reply = client->sendCustomRequest(request, method);
    auto watch = std::make_shared<Watch>();

    auto abortFor = [reply, watch](RequestFailureKind kind, const QString &message) {
        // The first reason wins; a timer firing later must not replace it.
        if (watch->abortedFor)
            return;
        // Stored before abort(), since abort() makes the reply emit finished and whatever runs on
        // that signal has to find the reason in place.
        watch->abortedFor = RequestFailure{kind, message, std::nullopt};
        reply->abort();
    };

    // The timers are children of the reply, so they go when it is deleted.
    auto *connectTimer = new QTimer(reply);
    connectTimer->setSingleShot(true);
    connectTimer->setInterval(limits.connectTimeout);
    auto *receiveTimer = new QTimer(reply);
    receiveTimer->setSingleShot(true);
    receiveTimer->setInterval(limits.receiveTimeout);

    QObject::connect(connectTimer, &QTimer::timeout, reply, [abortFor] {
        abortFor(RequestFailureKind::ConnectTimeout, QStringLiteral("Connection timed out"));
    });
    QObject::connect(receiveTimer, &QTimer::timeout, reply, [abortFor] {
        abortFor(RequestFailureKind::ReceiveTimeout, QStringLiteral("No response data in time"));
    });
    // The connection is up once the request has gone out; from then on the
    // wait is for data, and every bit of data restarts it.
    QObject::connect(reply, &QNetworkReply::requestSent, connectTimer, [connectTimer, receiveTimer] {
        connectTimer->stop();
        receiveTimer->start();
    });
    // A redirect to another host can open a new connection in the middle of the exchange. The
    // receive wait is suspended and the connect limit applies afresh until the request has been
    // sent again.
    QObject::connect(reply, &QNetworkReply::socketStartedConnecting, connectTimer, [connectTimer, receiveTimer] {
        receiveTimer->stop();
        connectTimer->start();
    });
    const qint64 cap = limits.maxBodyBytes;
    const QString tooLarge = QStringLiteral("Response larger than %1 bytes").arg(cap);
    QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, receiveTimer, abortFor, cap, tooLarge] {
        // Headers count as data, so they restart the receive wait.
        receiveTimer->start();
        // An answer that declares its size is refused before its body is read: with the default
        // cap of 8388608 bytes, a length of 9000000 aborts here. A missing header converts to 0
        // and passes, which leaves the limit to BoundedBody.
        if (reply->header(QNetworkRequest::ContentLengthHeader).toLongLong() > cap)
            abortFor(RequestFailureKind::Other, tooLarge);
    });
    auto *body = new BoundedBody(reply, cap, [abortFor, tooLarge] { abortFor(RequestFailureKind::Other, tooLarge); });
    // start() on a running timer restarts it, so the receive limit measures the gap between pieces
    // of data and not the total time.
    QObject::connect(reply, &QNetworkReply::readyRead, receiveTimer, qOverload<>(&QTimer::start));
    // A server that sends a byte now and then never trips the receive
    // time-out; this one ends the wait whatever arrives.
    auto *deadlineTimer = new QTimer(reply);
    deadlineTimer->setSingleShot(true);
    QObject::connect(deadlineTimer, &QTimer::timeout, reply, [abortFor, limits] {
        abortFor(RequestFailureKind::ReceiveTimeout,
                 QStringLiteral("No complete response within %1 ms").arg(limits.deadline.count()));
    });
    // Started once and not restarted by redirects or data, so it bounds the exchange as a whole.
    deadlineTimer->start(limits.deadline);
    QObject::connect(reply, &QNetworkReply::redirected, reply, [watch](const QUrl &to) {
        ++watch->redirects;
        log(QStringLiteral("    redirected to %1").arg(to.toString()));
    });
    // Started by hand as well, so the wait is bounded even if socketStartedConnecting is not
    // emitted, as when an open connection is reused.
    connectTimer->start();

    co_await reply;

    // Deletion is deferred because the coroutine may be resumed from within one of the reply's own
    // signals. The reply stays usable for the rest of this function.
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply *)> owned(reply, [](QNetworkReply *r) { r->deleteLater(); });
    connectTimer->stop();
    receiveTimer->stop();
    deadlineTimer->stop();

    HttpResult result;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid())
        result.statusCode = status.toInt();
    const QNetworkReply::NetworkError error = reply->error();
    // Such a reply still carries its 3xx status. Without this test it would be reported as a bad
    // status and not as the refused redirect.
    const bool redirectRefused = error == QNetworkReply::TooManyRedirectsError || error == QNetworkReply::InsecureRedirectError;

    // The order of these branches matters. An abort also shows up as a network error, so the
    // recorded reason comes first. Qt also reports a status such as 404 as an error, so the status
    // is tested before the error; a 200 whose transfer broke off is caught by the error branch.
    if (watch->abortedFor) {
        result.failure = watch->abortedFor;
    } else if (status.isValid() && !redirectRefused && (result.statusCode < 200 || result.statusCode > 299)) {
        result.failure = RequestFailure{RequestFailureKind::ErrorStatus, reply->errorString(), result.statusCode};
    } else if (error != QNetworkReply::NoError) {
        // take() runs before overflowed() is asked, so the check covers what was collected last.
        // The bytes stay in scope for the decoding branch below.
        result.failure = RequestFailure{classify(error), reply->errorString(), std::nullopt};
    } else if (const QByteArray bytes = body->take(); body->overflowed()) {
        // The last of the answer came with the end, past the cap.
        result.failure = RequestFailure{RequestFailureKind::Other, tooLarge, std::nullopt};
    } else if (result.statusCode == 204 || result.statusCode == 205) {
        // No Content and Reset Content carry no body by definition: there is
        // nothing to decode, so their emptiness is not malformed JSON.
    } else {
        QString why;
        // A failed decode leaves the status code in the result, so a caller can see a 200 together
        // with a failure.
        const auto decoded = decode(reply->header(QNetworkRequest::ContentTypeHeader).toByteArray(), bytes, &why);
        if (decoded)
            result.body = *decoded;
        else
            result.failure = RequestFailure{RequestFailureKind::Other, why, std::nullopt};
    }

    if (result.failure) {
        log(QStringLiteral("<!> %1 failed (%2): %3")
                    .arg(url.toString(), kindName(result.failure->kind), result.failure->message));
    }
    logResponse(reply, watch->redirects);
    co_return result;
}

} // namespace HttpExchange
