/*
 * Reads and replaces one small file, with m_unreadable linking the two directions: a failed read
 * sets it, and the next write then renames the old file before putting new contents in place. The
 * list functions add a JSON object around this, so they share the same limit, marking and failure
 * handling.
 */
#include "keptfile.h"
#include "localstatelog.h"

#include "core/atomicfile.h"
#include "core/saveproblems.h"

#include <QDateTime>
#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

KeptFile::KeptFile(QString filePath, QString logPrefix, QString emptyState, QString what, SaveProblems *problems)
    : m_filePath(std::move(filePath))
    , m_logPrefix(std::move(logPrefix))
    , m_emptyState(std::move(emptyState))
    , m_what(std::move(what))
    , m_problems(problems)
{
}

void KeptFile::log(const QString &text) const
{
    qCInfo(lcLocalState).noquote() << m_logPrefix + text;
}

// A missing file gives nothing without being marked, so a first start does not count as damage.
std::optional<QByteArray> KeptFile::read(qint64 maxBytes)
{
    AtomicFile::removeLeftovers(m_filePath);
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
    QByteArray contents = file.read(maxBytes + 1);
    // Nothing in it is what a write cut short leaves (a full disk under an
    // older version): no list to take, and nothing to overwrite unasked.
    if (contents.trimmed().isEmpty()) {
        markUnreadable(QStringLiteral("the file is empty"));
        return std::nullopt;
    }
    return contents;
}

// Touches nothing on disk. Callers use it too, when the JSON is sound but its entries are not, as
// OwnStations::load does.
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
        // QFile::rename does not replace an existing target, so an earlier copy survives. On
        // failure the flag stays set and a later write tries again.
        if (!QFile::rename(m_filePath, aside)) {
            log(QStringLiteral("Could not keep the unreadable %1 aside as %2; not overwriting it")
                    .arg(m_filePath, aside));
            return false;
        }
        log(QStringLiteral("Kept the unreadable %1 as %2").arg(m_filePath, aside));
    }
    // The bad file is renamed or gone by now, so the flag is cleared even if the replace fails;
    // left set, it would make a later write move a good file aside.
    m_unreadable = false;
    m_lastFailure = AtomicFile::replace(m_filePath, contents, AtomicFile::Folder::makeWhenMissing).value_or(QString());
    if (m_lastFailure.isEmpty())
        return true;
    log(QStringLiteral("Could not save %1: %2").arg(m_filePath, m_lastFailure));
    if (m_problems && !m_what.isEmpty())
        m_problems->report(m_what, m_lastFailure);
    return false;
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
    // A missing key yields an undefined value, which is not an array and is refused like a wrong
    // type. An empty array passes and comes back as an empty list, distinct from nothing.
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
