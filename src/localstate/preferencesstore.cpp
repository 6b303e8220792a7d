#include "preferencesstore.h"

#include "preferencesformat.h"

#include <QCborValue>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

void logLine(const QString &text)
{
    qInfo().noquote() << QStringLiteral("[Preferences] ") + text;
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
{
}

QString PreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

QCoro::Task<> PreferencesStore::open()
{
    if (!m_open) {
        read();
        m_open = true;
    }
    co_return;
}

void PreferencesStore::read()
{
    QFile file(m_filePath);
    if (!file.exists())
        return;
    auto unreadable = [this](const QString &reason) {
        m_unreadableFilePresent = true;
        logLine(QStringLiteral("Could not read %1 (%2); starting with no stored values").arg(m_filePath, reason));
    };
    if (file.size() > MaxFileBytes)
        return unreadable(QStringLiteral("larger than %1 bytes").arg(MaxFileBytes));
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    QString why;
    const std::optional<QJsonObject> values = PreferencesFormat::parse(file.read(MaxFileBytes + 1), &why);
    if (!values)
        return unreadable(why);
    m_values = *values;
}

QJsonValue PreferencesStore::stored(const QString &key) const
{
    return m_values.value(KeyPrefix + key);
}

std::optional<double> PreferencesStore::getDouble(const QString &key) const
{
    const QJsonValue value = stored(key);
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<qint64> PreferencesStore::getInteger(const QString &key) const
{
    const QCborValue value = QCborValue::fromJsonValue(stored(key));
    if (!value.isInteger())
        return std::nullopt;
    return value.toInteger();
}

std::optional<bool> PreferencesStore::getBool(const QString &key) const
{
    const QJsonValue value = stored(key);
    if (!value.isBool())
        return std::nullopt;
    return value.toBool();
}

std::optional<QString> PreferencesStore::getString(const QString &key) const
{
    const QJsonValue value = stored(key);
    if (!value.isString())
        return std::nullopt;
    return value.toString();
}

std::optional<QStringList> PreferencesStore::getStringList(const QString &key) const
{
    const QJsonValue value = stored(key);
    if (!value.isArray())
        return std::nullopt;
    QStringList list;
    for (const QJsonValue &item : value.toArray()) {
        if (!item.isString())
            return std::nullopt;
        list.append(item.toString());
    }
    return list;
}

QCoro::Task<bool> PreferencesStore::setDouble(QString key, double value)
{
    co_return write(key, value);
}

QCoro::Task<bool> PreferencesStore::setInteger(QString key, qint64 value)
{
    co_return write(key, value);
}

QCoro::Task<bool> PreferencesStore::setBool(QString key, bool value)
{
    co_return write(key, value);
}

QCoro::Task<bool> PreferencesStore::setString(QString key, QString value)
{
    co_return write(key, value);
}

QCoro::Task<bool> PreferencesStore::setStringList(QString key, QStringList value)
{
    co_return write(key, QJsonArray::fromStringList(value));
}

bool PreferencesStore::keepUnreadableFileAside()
{
    const QString aside = m_filePath + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    if (!QFile::rename(m_filePath, aside)) {
        logLine(
            QStringLiteral("Could not keep the unreadable %1 aside as %2; not overwriting it").arg(m_filePath, aside));
        return false;
    }
    logLine(QStringLiteral("Kept the unreadable %1 as %2").arg(m_filePath, aside));
    m_unreadableFilePresent = false;
    return true;
}

bool PreferencesStore::write(const QString &key, const QJsonValue &value)
{
    m_values.insert(KeyPrefix + key, value);
    if (m_unreadableFilePresent && QFile::exists(m_filePath) && !keepUnreadableFileAside())
        return false;

    if (!QDir().mkpath(QFileInfo(m_filePath).absolutePath())) {
        logLine(QStringLiteral("Could not create the folder of %1").arg(m_filePath));
        return false;
    }
    QSaveFile file(m_filePath);
    if (!file.open(QIODevice::WriteOnly)) {
        logLine(QStringLiteral("Could not save %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    file.write(QJsonDocument(m_values).toJson(QJsonDocument::Compact));
    if (!file.commit()) {
        logLine(QStringLiteral("Could not save %1: %2").arg(m_filePath, file.errorString()));
        return false;
    }
    return true;
}
