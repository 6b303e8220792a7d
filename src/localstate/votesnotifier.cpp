#include "votesnotifier.h"
#include "localstatelog.h"

#include "preferencekeys.h"
#include "preferencesformat.h"

#include <QCoro/QCoroSignal>

#include <algorithm>

VotesNotifier::VotesNotifier(ApiService *api, PreferencesStore *store, QObject *parent)
    : StateNotifier<VotesState>({}, parent)
    , m_api(api)
    , m_store(store)
{
    loadVotedStations();
}

QCoro::Task<> VotesNotifier::loadVotedStations()
{
    co_await m_store->open();
    const QString &key = PreferenceKeys::votedStations;
    const std::optional<QStringList> stored = m_store->getStringList(key);
    // What cannot be read is kept aside by the store before the next save.
    if (!stored && m_store->contains(key)) {
        const QString why = QStringLiteral("the stored value is not a list of strings");
        qCInfo(lcLocalState).noquote() << QStringLiteral("[VotesProvider] Error loading voted stations: ") + why;
        m_store->markUnreadable(key, why);
    }
    int dropped = 0;
    setState(state().copyWith({.votedStationIds = PreferencesFormat::votedIds(stored.value_or(QStringList()), &dropped)}));
    if (dropped > 0)
        m_store->markUnreadable(key, QStringLiteral("%1 entries are not station ids").arg(dropped));
    m_loaded = true;
    Q_EMIT loaded();
}

QCoro::Task<bool> VotesNotifier::voteForStation(qint64 stationId)
{
    // A vote made while the stored votes are still being read waits for them,
    // so it is checked against them and saved together with them.
    if (!m_loaded)
        co_await qCoro(this, &VotesNotifier::loaded);
    if (state().hasVoted(stationId))
        co_return false;

    setState(state().copyWith({.isLoading = true}));
    const ApiResponse<QJsonObject> response = co_await m_api->voteForStation(stationId);
    if (!response.ok()) {
        setState(
            state().copyWith({.isLoading = false, .error = response.error.value_or(tr("Failed to vote"))}));
        co_return false;
    }
    QSet<qint64> ids = state().votedStationIds;
    ids.insert(stationId);
    setState(state().copyWith({.votedStationIds = ids, .isLoading = false}));
    co_await saveVotedStations();
    co_return true;
}

QCoro::Task<> VotesNotifier::saveVotedStations()
{
    co_await m_store->open();
    // Ascending order keeps the stored file stable from one save to the next.
    QList<qint64> ids(state().votedStationIds.begin(), state().votedStationIds.end());
    std::sort(ids.begin(), ids.end());
    QStringList texts;
    texts.reserve(ids.size());
    for (qint64 id : ids)
        texts.append(QString::number(id));
    if (!co_await m_store->setStringList(PreferenceKeys::votedStations, texts))
        qCInfo(lcLocalState).noquote() << QStringLiteral("[VotesProvider] Error saving voted stations: could not write ")
                + m_store->filePath();
}
