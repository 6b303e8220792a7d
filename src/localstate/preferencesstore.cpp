/*
 * Keeps the preferences as one JSON object in memory, filled from the file on open and written
 * back whole on each change. Reads look in memory and check the type; the setters all end in
 * write(), which secures damaged data, updates memory and then replaces the file. Damage is
 * tracked at two levels: a file that could not be read at all is renamed aside, while a single
 * unusable value gets the file copied aside, because its other values stay in use. Open the store
 * before the first write, or the write will not know what the file held.
 */
#include "preferencesstore.h"
#include "localstatelog.h"

#include "preferencekeys.h"
#include "preferencesformat.h"

#include "core/atomicfile.h"
#include "core/saveproblems.h"

#include <QCborValue>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QStandardPaths>

namespace {

const LogTag logLine(lcLocalState, "Preferences");

// The time goes down to the second, so two calls within one second give the same name. Both
// callers have to cope with a file of that name being there already.
QString asideName(const QString &filePath)
{
    return filePath + QStringLiteral(".unreadable-")
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
}

// What the listener loses when a write of `key` fails.
QString listenersName(const QString &key)
{
    // The texts are only marked for translation here and returned in their source form, under the
    // context "SaveProblems". A key without a case of its own counts as a setting.
    if (key == PreferenceKeys::favorites)
        return QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "your favorites"));
    if (key == PreferenceKeys::votedStations)
        return QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "your votes"));
    return QStringLiteral(QT_TRANSLATE_NOOP("SaveProblems", "your settings"));
}

} // namespace

PreferencesStore::PreferencesStore(QString filePath, SaveProblems *problems, QObject *parent)
    : QObject(parent)
    , m_filePath(std::move(filePath))
    , m_problems(problems)
{
}

QString PreferencesStore::defaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + QStringLiteral("/preferences.json");
}

QCoro::Task<> PreferencesStore::open()
{
    // Nothing here suspends, so the file has been read by the time the call returns. The store
    // counts as open even when the file was missing or unreadable, and a later call does not try
    // again.
    if (!m_open) {
        read();
        m_open = true;
    }
    co_return;
}

void PreferencesStore::read()
{
    AtomicFile::removeLeftovers(m_filePath);
    QFile file(m_filePath);
    // No file is the normal first run: the values stay empty and nothing is marked unreadable.
    if (!file.exists())
        return;
    // Returns void, so each check below can log, set the flag and leave read() in one statement.
    // The values stay empty, and the flag makes write() move the file aside first.
    auto unreadable = [this](const QString &reason) {
        m_unreadableFilePresent = true;
        logLine(QStringLiteral("Could not read %1 (%2); starting with no stored values").arg(m_filePath, reason));
    };
    if (file.size() > MaxFileBytes)
        return unreadable(QStringLiteral("larger than %1 bytes").arg(MaxFileBytes));
    if (!file.open(QIODevice::ReadOnly))
        return unreadable(file.errorString());
    QString why;
    // The limit holds for the read as well, in case the file grows after its size was checked. A
    // read that fails gives no bytes, which parse() refuses as an empty file.
    const std::optional<QJsonObject> values = PreferencesFormat::parse(file.read(MaxFileBytes + 1), &why);
    if (!values)
        return unreadable(why);
    m_values = *values;
}

QJsonValue PreferencesStore::stored(const QString &key) const
{
    // An absent key gives an undefined value, which fails every type check in the getters, so
    // absent and wrongly typed look alike to the caller. contains() tells them apart.
    return m_values.value(KeyPrefix + key);
}

std::optional<double> PreferencesStore::getDouble(const QString &key) const
{
    const QJsonValue value = stored(key);
    // JSON has one number type, so a stored 1 is accepted here as 1.0.
    if (!value.isDouble())
        return std::nullopt;
    return value.toDouble();
}

std::optional<qint64> PreferencesStore::getInteger(const QString &key) const
{
    // The CBOR form separates whole numbers from fractions, which QJsonValue's type does not: 7 is
    // returned, 7.5 gives nothing instead of being rounded.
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
        // One item that is not a string refuses the whole list, so the caller never gets a
        // shortened list that looks complete.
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

QCoro::Task<bool> PreferencesStore::setValue(QString key, QJsonValue value)
{
    co_return write(key, value);
}

void PreferencesStore::markUnreadable(const QString &key, const QString &reason)
{
    // A key is logged once however often its reader fails; the mark goes when the file has been
    // copied aside.
    if (m_unreadableKeys.contains(key))
        return;
    m_unreadableKeys.append(key);
    logLine(QStringLiteral("Could not read %1 in %2 (%3); the file is kept aside before it is replaced")
                .arg(key, m_filePath, reason));
}

bool PreferencesStore::copyAsideBeforeReplacing(const QString &key)
{
    // Only a write to the damaged key itself needs the copy. Writing another key carries the
    // damaged value along unchanged in m_values.
    if (!m_unreadableKeys.contains(key))
        return true;
    if (QFile::exists(m_filePath)) {
        const QString aside = asideName(m_filePath);
        // QFile::copy does not overwrite, so a file already kept under this second's name is taken
        // as the copy.
        if (!QFile::exists(aside) && !QFile::copy(m_filePath, aside)) {
            logLine(QStringLiteral("Could not keep %1 aside as %2; not replacing %3").arg(m_filePath, aside, key));
            return false;
        }
        logLine(QStringLiteral("Kept %1 with the unreadable %2 as %3").arg(m_filePath, key, aside));
    }
    m_unreadableKeys.removeAll(key);
    return true;
}

bool PreferencesStore::keepUnreadableFileAside()
{
    const QString aside = asideName(m_filePath);
    // A rename is enough because nothing in this file is in use. When it fails the flag stays set,
    // so the next write tries again before replacing anything.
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
    // Comes before the insert, so a failed copy leaves both memory and file as they were.
    if (!copyAsideBeforeReplacing(key))
        return false;
    // From here on the new value holds in memory even if the save fails, and the next successful
    // write of any key takes it to the file.
    m_values.insert(KeyPrefix + key, value);
    if (m_unreadableFilePresent && QFile::exists(m_filePath) && !keepUnreadableFileAside())
        return false;

    // The optional holds the reason for a failure, so an empty one means success. The whole object
    // is written, including members without our prefix.
    if (const std::optional<QString> failure
        = AtomicFile::replace(m_filePath, QJsonDocument(m_values).toJson(QJsonDocument::Compact),
            AtomicFile::Folder::makeWhenMissing)) {
        logLine(QStringLiteral("Could not save %1: %2").arg(m_filePath, *failure));
        if (m_problems)
            m_problems->report(listenersName(key), *failure);
        return false;
    }
    return true;
}
