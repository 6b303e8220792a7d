#include "favoritesservice.h"

#include "preferencekeys.h"
#include "preferencesformat.h"

#include <stdexcept>

FavoritesService::FavoritesService(PreferencesStore *store, QObject *parent)
    : QObject(parent)
    , m_store(store)
{
}

QCoro::Task<> FavoritesService::init()
{
    co_await m_store->open();
    m_storeOpen = true;
    loadFavorites();
}

QList<qint64> FavoritesService::parseStoredText(const QString &text)
{
    return PreferencesFormat::favoriteIds(text);
}

void FavoritesService::loadFavorites()
{
    const std::optional<QString> stored = m_store->getString(PreferenceKeys::favorites);
    if (!stored)
        return;
    try {
        m_ids = parseStoredText(*stored);
    } catch (const std::exception &error) {
        qInfo().noquote() << QStringLiteral("[FavoritesService] Error loading favorites: ")
                + QString::fromUtf8(error.what());
        m_ids.clear();
        return;
    }
    if (!m_disposed)
        Q_EMIT favoritesChanged(m_ids);
}

namespace {

QString joinedIds(const QList<qint64> &ids, const QString &separator)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (qint64 id : ids)
        parts.append(QString::number(id));
    return QLatin1Char('[') + parts.join(separator) + QLatin1Char(']');
}

} // namespace

QString FavoritesService::storedText(const QList<qint64> &ids)
{
    return joinedIds(ids, QStringLiteral(","));
}

QString FavoritesService::idListText(const QList<qint64> &ids)
{
    return joinedIds(ids, QStringLiteral(", "));
}

QCoro::Task<> FavoritesService::saveFavorites()
{
    if (m_storeOpen && !co_await m_store->setString(PreferenceKeys::favorites, storedText(m_ids))) {
        qInfo().noquote() << QStringLiteral("[FavoritesService] Error saving favorites: could not write ")
                + m_store->filePath();
        co_return;
    }
    if (!m_disposed)
        Q_EMIT favoritesChanged(m_ids);
}

QCoro::Task<> FavoritesService::addFavorite(qint64 id)
{
    if (m_ids.contains(id))
        co_return;
    m_ids.append(id);
    co_await saveFavorites();
}

QCoro::Task<> FavoritesService::removeFavorite(qint64 id)
{
    if (!m_ids.removeOne(id))
        co_return;
    co_await saveFavorites();
}

QCoro::Task<> FavoritesService::toggleFavorite(qint64 id)
{
    if (isFavorite(id))
        co_await removeFavorite(id);
    else
        co_await addFavorite(id);
}

QCoro::Task<> FavoritesService::reorderFavorites(int oldIndex, int newIndex)
{
    const int length = int(m_ids.size());
    if (oldIndex < 0 || oldIndex >= length || newIndex < 0 || newIndex > length)
        co_return;
    const qint64 id = m_ids.takeAt(oldIndex);
    m_ids.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, id);
    co_await saveFavorites();
}

QCoro::Task<> FavoritesService::clearAllFavorites()
{
    m_ids.clear();
    co_await saveFavorites();
}
