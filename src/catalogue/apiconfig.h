#pragma once

#include <QString>

#include <optional>

// Where the catalogue server lives. The base URL is an absolute https URL with
// no path and no trailing slash; loopback hosts may use http for development.
class ApiConfig
{
public:
    explicit ApiConfig(QString baseUrl);

    // The URL built into the app, overridden by the deployment file
    // tavuro-radio.ini beside the executable ([server] baseUrl=...). An
    // invalid value there is reported on the console and the default is used.
    [[nodiscard]] static ApiConfig fromDeployment();
    [[nodiscard]] static ApiConfig fromDeploymentFile(const QString &iniPath);

    // The normalised base URL, or nothing with the reason in *why.
    [[nodiscard]] static std::optional<QString> validBaseUrl(const QString &text, QString *why = nullptr);

    [[nodiscard]] static QString builtInBaseUrl();

    [[nodiscard]] const QString &baseUrl() const { return m_baseUrl; }
    // The station icon the server serves for any station.
    [[nodiscard]] QString favicon(qint64 stationId) const;

private:
    QString m_baseUrl;
};
