#include "stationcache.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QStandardPaths>

#include <exception>

namespace {

void logLine(const QString &text)
{
    qInfo().noquote() << QStringLiteral("[StationCache] ") + text;
}

} // namespace

StationCache::StationCache(QString filePath)
    : m_filePath(std::move(filePath))
{
}

QString StationCache::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/stations.json");
}

void StationCache::load()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    auto unreadable = [this](const QString &reason) {
        m_unreadableFilePresent = true;
        logLine(QStringLiteral("Could not read %1 (%2); no stations kept offline").arg(m_filePath, reason));
    };
    if (file.size() > MaxFileBytes)
        return unreadable(QStringLiteral("larger than %1 bytes").arg(MaxFileBytes));
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(file.read(MaxFileBytes + 1), &error);
    if (error.error != QJsonParseError::NoError)
        return unreadable(error.errorString());
    if (!document.isObject() || !document.object().value(QStringLiteral("stations")).isArray())
        return unreadable(QStringLiteral("not a station list"));
    for (const QJsonValue &value : document.object().value(QStringLiteral("stations")).toArray()) {
        if (m_order.size() == MaxStations)
            break;
        try {
            // The same reading as the server's answers: a record it would
            // refuse is skipped, not the whole file.
            const RadioStation station = RadioStation::fromJson(value.toObject());
            if (station.id() <= 0 || m_stations.contains(station.id()))
                continue;
            m_stations.insert(station.id(), station);
            m_order.append(station.id());
        } catch (const std::exception &) {
            continue;
        }
    }
}

std::optional<RadioStation> StationCache::find(qint64 id) const
{
    const auto found = m_stations.constFind(id);
    return found == m_stations.constEnd() ? std::nullopt : std::optional<RadioStation>(*found);
}

void StationCache::store(const QList<RadioStation> &stations)
{
    bool changed = false;
    for (const RadioStation &station : stations) {
        const auto found = m_stations.constFind(station.id());
        if (found != m_stations.constEnd() && found->toJson() == station.toJson())
            continue;
        if (found == m_stations.constEnd())
            m_order.append(station.id());
        m_stations.insert(station.id(), station);
        changed = true;
    }
    while (m_order.size() > MaxStations)
        m_stations.remove(m_order.takeFirst());
    if (changed)
        save();
}

bool StationCache::save()
{
    if (m_unreadableFilePresent && QFile::exists(m_filePath)) {
        const QString aside = m_filePath + QStringLiteral(".unreadable-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(m_filePath, aside)) {
            logLine(QStringLiteral("Could not keep the unreadable %1 aside as %2; not overwriting it")
                        .arg(m_filePath, aside));
            return false;
        }
        logLine(QStringLiteral("Kept the unreadable %1 as %2").arg(m_filePath, aside));
    }
    m_unreadableFilePresent = false;
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath()))
        return false;
    QJsonArray list;
    for (const qint64 id : m_order)
        list.append(QJsonDocument::fromJson(m_stations.value(id).toJson()).object());
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        logLine(QStringLiteral("Could not save %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    file.write(QJsonDocument(QJsonObject{{QStringLiteral("stations"), list}}).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        logLine(QStringLiteral("Could not save %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    return true;
}
