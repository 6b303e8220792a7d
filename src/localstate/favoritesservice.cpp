/*
 * Holds the ordered favourite ids in m_ids and mirrors them to one text value in the preferences
 * store. init opens the store and fills the list from it; from then on each edit changes m_ids
 * first and passes through saveFavorites, which writes the complete list. An edit that finds
 * nothing to do, such as adding an id already present, returns before the save.
 */
#include "favoritesservice.h"
#include "localstatelog.h"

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

void FavoritesService::loadFavorites()
{
    const QString &key = PreferenceKeys::favorites;
    const std::optional<QString> stored = m_store->getString(key);
    // Whatever stands there that cannot be read is kept aside by the store
    // before the next save replaces it.
    auto unreadable = [this, &key](const QString &why) {
        qCInfo(lcLocalState).noquote() << QStringLiteral("[FavoritesService] Error loading favorites: ") + why;
        m_store->markUnreadable(key, why);
        m_ids.clear();
    };
    // getString gives nothing both for an absent key and for a value of another type; contains
    // tells them apart. An absent key just leaves the list empty.
    if (!stored) {
        if (m_store->contains(key))
            unreadable(QStringLiteral("the stored value is not a text"));
        return;
    }
    int dropped = 0;
    try {
        m_ids = PreferencesFormat::favoriteIds(*stored, &dropped);
    } catch (const std::exception &error) {
        return unreadable(QString::fromUtf8(error.what()));
    }
    // The ids that could be read stay in use; the mark covers the stored text they came from,
    // dropped entries included.
    if (dropped > 0)
        m_store->markUnreadable(key, QStringLiteral("%1 entries are not station ids").arg(dropped));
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
        qCInfo(lcLocalState).noquote() << QStringLiteral("[FavoritesService] Error saving favorites: could not write ")
                + m_store->filePath();
        co_return;
    }
    // Tested after the wait, since dispose may be called while the write is still pending.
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
    // newIndex may equal the length, meaning behind the last id, while oldIndex must name an
    // existing one.
    if (oldIndex < 0 || oldIndex >= length || newIndex < 0 || newIndex > length)
        co_return;
    const qint64 id = m_ids.takeAt(oldIndex);
    // Taking the id out moves later positions down by one. With [7, 12, 3] and (0, 2), 7 goes in
    // at 1, giving [12, 7, 3].
    m_ids.insert(oldIndex < newIndex ? newIndex - 1 : newIndex, id);
    co_await saveFavorites();
}

QCoro::Task<> FavoritesService::clearAllFavorites()
{
    m_ids.clear();
    co_await saveFavorites();
}
