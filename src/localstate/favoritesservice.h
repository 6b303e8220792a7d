#pragma once

#include "preferencesstore.h"

#include <QList>
#include <QObject>

#include <QCoro/QCoroTask>

// The user's favourite station ids, in the user's order, without duplicates.
// Every change is saved and then announced whole (listeners connect queued).
class FavoritesService : public QObject
{
    Q_OBJECT

public:
    explicit FavoritesService(PreferencesStore *store, QObject *parent = nullptr);

    // Opens the store and loads the stored list.
    QCoro::Task<> init();

    [[nodiscard]] QList<qint64> favoriteIds() const { return m_ids; }
    [[nodiscard]] bool isFavorite(qint64 id) const { return m_ids.contains(id); }

    QCoro::Task<> addFavorite(qint64 id);
    QCoro::Task<> removeFavorite(qint64 id);
    QCoro::Task<> toggleFavorite(qint64 id);
    // newIndex counts positions before the moved id is taken out, as a
    // drag-and-drop list reports them: (0, 3) moves the first of three last.
    QCoro::Task<> reorderFavorites(int oldIndex, int newIndex);
    QCoro::Task<> clearAllFavorites();

    void dispose() { m_disposed = true; }

    // "[7, 12, 3]", the form the log lines use.
    [[nodiscard]] static QString idListText(const QList<qint64> &ids);
    // "[7,12,3]", the stored form.
    [[nodiscard]] static QString storedText(const QList<qint64> &ids);

Q_SIGNALS:
    void favoritesChanged(QList<qint64> ids);

private:
    void loadFavorites();
    QCoro::Task<> saveFavorites();

    PreferencesStore *m_store;
    bool m_storeOpen = false;
    bool m_disposed = false;
    QList<qint64> m_ids;
};
