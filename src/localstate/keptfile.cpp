#include "keptfile.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

KeptFile::KeptFile(QString filePath, QString logPrefix, QString emptyState)
    : m_filePath(std::move(filePath))
    , m_logPrefix(std::move(logPrefix))
    , m_emptyState(std::move(emptyState))
{
}

void KeptFile::log(const QString &text) const
{
    qInfo().noquote() << m_logPrefix + text;
}

std::optional<QByteArray> KeptFile::read(qint64 maxBytes)
{
    QFile file(m_filePath);
    if (!file.exists())
        return std::nullopt;
    if (file.size() > maxBytes) {
        markUnreadable(QStringLiteral("larger than %1 bytes").arg(maxBytes));
        return std::nullopt;
    }
    if (!file.open(QIODevice::ReadOnly)) {
        markUnreadable(file.errorString());
        return std::nullopt;
    }
    return file.read(maxBytes + 1);
}

void KeptFile::markUnreadable(const QString &reason)
{
    m_unreadable = true;
    log(QStringLiteral("Could not read %1 (%2); %3").arg(m_filePath, reason, m_emptyState));
}

bool KeptFile::write(const QByteArray &contents)
{
    if (m_unreadable && QFile::exists(m_filePath)) {
        const QString aside = m_filePath + QStringLiteral(".unreadable-")
            + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
        if (!QFile::rename(m_filePath, aside)) {
            log(QStringLiteral("Could not keep the unreadable %1 aside as %2; not overwriting it")
                    .arg(m_filePath, aside));
            return false;
        }
        log(QStringLiteral("Kept the unreadable %1 as %2").arg(m_filePath, aside));
    }
    m_unreadable = false;
    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath())) {
        log(QStringLiteral("Could not create the folder of %1").arg(m_filePath));
        return false;
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        log(QStringLiteral("Could not save %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    file.write(contents);
    if (!file.commit()) {
        log(QStringLiteral("Could not save %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    return true;
}

std::optional<QJsonArray> KeptFile::readList(const QString &key, qint64 maxBytes, const QString &shape)
{
    const std::optional<QByteArray> contents = read(maxBytes);
    if (!contents)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(*contents, &error);
    if (error.error != QJsonParseError::NoError) {
        markUnreadable(error.errorString());
        return std::nullopt;
    }
    if (!document.isObject() || !document.object().value(key).isArray()) {
        markUnreadable(QStringLiteral("not ") + shape);
        return std::nullopt;
    }
    return document.object().value(key).toArray();
}

bool KeptFile::writeList(const QString &key, const QJsonArray &list)
{
    return write(QJsonDocument(QJsonObject{{key, list}}).toJson(QJsonDocument::Compact));
}
