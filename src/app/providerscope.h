#pragma once

#include "browsing/ownstationscontroller.h"
#include "browsing/stationsnotifier.h"
#include "catalogue/apiconfig.h"
#include "catalogue/apiservice.h"
#include "desktop/windowcontrols.h"
#include "localstate/favoritesnotifier.h"
#include "localstate/favoritesservice.h"
#include "localstate/ownstations.h"
#include "localstate/preferencesstore.h"
#include "localstate/settingsnotifier.h"
#include "localstate/settingsservice.h"
#include "localstate/recentstations.h"
#include "localstate/songhistory.h"
#include "localstate/stationcache.h"
#include "localstate/stationlookup.h"
#include "localstate/stationvolumes.h"
#include "localstate/votesnotifier.h"
#include "playback/audioservice.h"
#include "playback/soundoutput.h"
#include "playback/metadataservice.h"
#include "playback/playernotifier.h"
#include "playback/sleeptimer.h"
#include "recording/recorder.h"
#include "core/providerkinds.h"
#include "core/keptview.h"
#include "core/saveproblems.h"

#include <functional>
#include <memory>

class KeepAwake;
class MediaControlsService;
class SongNotifications;
class WindowsService;

// A filter list for the menus (countries, genres), loaded once on first use;
// empty when the server could not give one. The window's scope loads its own.
using FilterCall = QCoro::Task<ApiResponse<QList<FilterItem>>> (ApiService::*)();
std::unique_ptr<OneShotLoad> filterLoad(ApiService *api, FilterCall call);

struct ScopeOptions
{
    // The preferences file; the per-user default when empty.
    QString preferencesPath;
    // What the settings drive on the desktop (the window service in the app);
    // lives outside the scope.
    WindowControls *windowControls = nullptr;
    // The desktop services the scope wires to the player and the sleep timer
    // (the tray menu, the system's media controls); none in most tests.
    WindowsService *windows = nullptr;
    MediaControlsService *mediaControls = nullptr;
    // What follows the player and its two settings: the suspend inhibition
    // and the song notifications; none in most tests.
    KeepAwake *keepAwake = nullptr;
    SongNotifications *songNotifications = nullptr;
    // The sleep timer's minute (tests shorten it).
    SleepTimer::Timings sleepTimings;
    // The recorder's clock, disk and reconnection timing (tests set them).
    StreamRecorder::Environment recordingEnvironment;
    // The stream player; mpv when not given.
    std::function<std::unique_ptr<StreamPlayer>()> makePlayer;
    // The silent players that try a station's address before it is kept;
    // mpv with no sound output when not given.
    std::function<std::unique_ptr<StreamPlayer>()> makeProbePlayer;
};

// The composition root: every shared service, controller and derived value of
// the app is reached through one of these providers. Each object is created on
// first use and lives as long as the scope; the app never tears the scope
// down, so dispose hooks run only when a test discards the scope.
class ProviderScope
{
public:
    explicit ProviderScope(ApiConfig config, ScopeOptions options = {});
    ProviderScope(const ProviderScope &) = delete;
    ProviderScope &operator=(const ProviderScope &) = delete;
    ~ProviderScope();

    // What the screens reach, by name (see the constructor).
    [[nodiscard]] const ProviderRegistry &registry() const { return m_registry; }
    [[nodiscard]] const ApiConfig &config() const { return m_config; }
    [[nodiscard]] WindowControls *windowsService() const { return m_options.windowControls; }

private:
    // The tray menu's entries and the media controls' handlers.
    void wireDesktop();
    // The player's side of it, once the player comes to life.
    void wireDesktopToPlayer(PlayerNotifier *player);
    // Keeping the computer awake and the song notifications, with their settings.
    void wireComfortToPlayer(PlayerNotifier *player);
    // The tray's record entry and tooltip mark.
    void wireDesktopToRecorder(Recorder *recorder);

    ApiConfig m_config;
    ScopeOptions m_options;
    // Every kept file and the preferences report here when a write fails.
    SaveProblems m_saveProblems;
    // What the last window showed, for the next.
    KeptView m_keptView;
    ProviderRegistry m_registry;

public:
    // Declared in dependency order, so that destruction runs dependents first.
    SharedProvider<ApiService> apiServiceProvider;
    SharedProvider<AudioService> audioServiceProvider;
    SharedProvider<MetadataService> metadataServiceProvider;
    // The one preferences store the settings, favourites and votes share.
    SharedProvider<PreferencesStore> preferencesStoreProvider;
    SharedProvider<SettingsService> settingsServiceProvider;
    SharedProvider<FavoritesService> favoritesServiceProvider;
    // Beside the preferences file; filled from the player's now-playing records.
    SharedProvider<SongHistory> songHistoryProvider;
    SharedProvider<RecentStations> recentStationsProvider;
    // Beside the preferences file: the kept stations' records, for offline use.
    SharedProvider<StationCache> stationCacheProvider;
    // Beside the preferences file: the stations the listener added.
    SharedProvider<OwnStations> ownStationsProvider;
    SharedProvider<StationLookup> stationLookupProvider;
    // Each station's own volume (station-volumes.json).
    SharedProvider<StationVolumes> stationVolumesProvider;

    SharedProvider<PlayerNotifier> playerProvider;
    SharedProvider<SoundOutput> soundOutputProvider;
    SharedProvider<SleepTimer> sleepTimerProvider;
    // The recording of the station playing, one file per song.
    SharedProvider<Recorder> recorderProvider;
    SharedProvider<StationsNotifier> stationsProvider;
    SharedProvider<SettingsNotifier> settingsProvider;
    SharedProvider<FavoritesNotifier> favoritesProvider;
    SharedProvider<VotesNotifier> votesProvider;
    SharedProvider<OwnStationsController> ownStationsControllerProvider;

    // bool
    SharedProvider<DerivedValue> isPlayingProvider;
    // RadioStation, or nothing
    SharedProvider<DerivedValue> currentStationProvider;
    // double
    SharedProvider<DerivedValue> volumeProvider;
    // station id -> bool
    SharedProvider<KeyedDerivedValue> isFavoriteProvider;
    SharedProvider<KeyedDerivedValue> hasVotedProvider;
    // lists of FilterItem
    SharedProvider<OneShotLoad> countriesProvider;
    SharedProvider<OneShotLoad> genresProvider;
};
