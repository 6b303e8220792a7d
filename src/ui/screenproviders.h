#pragma once

#include <QString>

class ApiService;
class DerivedValue;
class FavoritesNotifier;
class KeyedDerivedValue;
class OneShotLoad;
class OwnStations;
class OwnStationsController;
class PlayerNotifier;
class SaveProblems;
class SettingsNotifier;
class SleepTimer;
class StationCache;
class StationLookup;
class SongHistory;
class StationsNotifier;
class VotesNotifier;

// What the screens may reach. The composition root implements it; the screens
// never see how the objects are made or wired, and nothing here reaches up
// into the app's own folder.
class ScreenProviders
{
public:
    virtual ~ScreenProviders() = default;

    virtual ApiService *api() = 0;
    virtual StationsNotifier *stations() = 0;
    virtual PlayerNotifier *player() = 0;
    virtual SettingsNotifier *settings() = 0;
    virtual SongHistory *history() = 0;
    virtual SleepTimer *sleepTimer() = 0;
    virtual StationCache *stationCache() = 0;
    // Which record is station N: own, from the server, or kept offline.
    virtual StationLookup *stationLookup() = 0;
    virtual OwnStations *ownStations() = 0;
    virtual OwnStationsController *ownStationsController() = 0;
    virtual FavoritesNotifier *favorites() = 0;
    // What could not be saved, for the listener.
    virtual SaveProblems *saveProblems() = 0;
    virtual VotesNotifier *votes() = 0;
    virtual DerivedValue *isPlaying() = 0;
    virtual DerivedValue *currentStation() = 0;
    virtual DerivedValue *volume() = 0;
    virtual KeyedDerivedValue *isFavorite() = 0;
    virtual KeyedDerivedValue *hasVoted() = 0;
    virtual OneShotLoad *countries() = 0;
    virtual OneShotLoad *genres() = 0;
    [[nodiscard]] virtual QString baseUrl() const = 0;
    [[nodiscard]] virtual QString favicon(qint64 stationId) const = 0;
};
