/*
 * Decides which server address the app uses and builds the icon address from it. The deployment
 * file is looked up beside the executable; its value is used only if validBaseUrl() accepts it,
 * and otherwise the built-in address stands.
 */
#include "apiconfig.h"

#include "cataloguelog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QUrl>

#ifndef TAVURO_DEFAULT_BASE_URL
#error "TAVURO_DEFAULT_BASE_URL must be defined by the build"
#endif

namespace {

bool isLoopbackHost(const QString &host)
{
    // QUrl::host() gives an IPv6 address without its brackets, so the bare form is compared.
    return host == QLatin1String("127.0.0.1") || host == QLatin1String("::1")
            || host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0;
}

} // namespace

ApiConfig::ApiConfig(QString baseUrl)
    : m_baseUrl(std::move(baseUrl))
{
}

QString ApiConfig::builtInBaseUrl()
{
    return QStringLiteral(TAVURO_DEFAULT_BASE_URL);
}

std::optional<QString> ApiConfig::validBaseUrl(const QString &text, QString *why)
{
    // The reason is written only if the caller passed a place for it; a null pointer is fine.
    auto reject = [why](const QString &reason) -> std::optional<QString> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    const QUrl url(text.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.isRelative() || url.host().isEmpty())
        return reject(QStringLiteral("not an absolute URL with a host"));
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("https") && !(scheme == QLatin1String("http") && isLoopbackHost(url.host())))
        return reject(QStringLiteral("must use https (plain http is allowed for loopback only)"));
    if (!url.userInfo().isEmpty() || url.hasQuery() || url.hasFragment())
        return reject(QStringLiteral("must not carry user info, a query or a fragment"));
    // Paths are joined to the base URL as plain text, so a path of its own would end up in front
    // of every request path. A lone "/" is accepted and removed below, since the joined paths
    // start with one.
    if (!url.path().isEmpty() && url.path() != QLatin1String("/"))
        return reject(QStringLiteral("must not have a path"));
    return url.adjusted(QUrl::RemovePath).toString(QUrl::FullyEncoded);
}

ApiConfig ApiConfig::fromDeployment()
{
    return fromDeploymentFile(QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("tavuro-radio.ini")));
}

ApiConfig ApiConfig::fromDeploymentFile(const QString &iniPath)
{
    const QString builtIn = builtInBaseUrl();
    if (!QFileInfo::exists(iniPath))
        return ApiConfig(builtIn);

    QSettings ini(iniPath, QSettings::IniFormat);
    const QVariant configured = ini.value(QStringLiteral("server/baseUrl"));
    // A missing key is normal and falls back silently. A key that is there but empty goes on to
    // validBaseUrl(), fails as having no host and is reported.
    if (!configured.isValid())
        return ApiConfig(builtIn);

    QString why;
    if (const auto url = validBaseUrl(configured.toString(), &why))
        return ApiConfig(*url);
    qCWarning(lcCatalogue).noquote() << QStringLiteral("[Main] Ignoring server baseUrl in %1 (%2); using %3")
                                                .arg(iniPath, why, builtIn);
    return ApiConfig(builtIn);
}

QString ApiConfig::favicon(qint64 stationId) const
{
    return m_baseUrl + QStringLiteral("/api/radio/stations/") + QString::number(stationId) + QStringLiteral("/favicon");
}
