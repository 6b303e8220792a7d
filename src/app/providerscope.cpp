/*
 * Builds the app's services, notifiers and derived values on demand and ties them to the desktop.
 * Each provider holds a lambda that makes its object on first read, and that lambda reads the
 * providers it needs, so asking for one object brings up those below it; these reads must not form
 * a circle. The registry then gives the objects their names. The desktop parts come in as pointers
 * in the options and may be null: menu and handlers are set at construction, while following the
 * player or the recorder begins when that object is made.
 */
#include "providerscope.h"
#include "derivedstate.h"

#include "desktop/keepawake.h"
#include "desktop/mediacontrolsservice.h"
#include "desktop/songnotifications.h"
#include "desktop/windowsservice.h"
#include "playback/mpvstreamplayer.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QCoreApplication>

namespace {

// Both parameters are taken by value and so live in the coroutine's frame across the wait. The
// service behind the pointer has to stay alive until the answer is in.
QCoro::Task<QVariantList> filterItems(ApiService *api, FilterCall call)
{
    const ApiResponse<QList<FilterItem>> response = co_await (api->*call)();
    QVariantList items;
    // An answer without data gives an empty list, not an error.
    for (const FilterItem &item : response.data.value_or(QList<FilterItem>()))
        items.append(QVariant::fromValue(item));
    co_return items;
}

// A file beside the preferences file, or the per-user default.
QString beside(const QString &preferencesPath, const QString &name, const QString &fallback)
{
    // With preferences at /tmp/a/prefs.json, the name history.json gives /tmp/a/history.json.
    // Another preferences path thus moves the other files along with it, so a run with its own
    // path leaves the default ones alone.
    return preferencesPath.isEmpty() ? fallback : QFileInfo(preferencesPath).absoluteDir().filePath(name);
}

// The tray's tooltip: the station while it plays or starts, with the song
// heard on it; nothing once it is paused, stopped or failed.
void showNowPlaying(WindowsService *windows, const PlayerState &state)
{
    const bool sounding = state.currentStation
        && (state.playbackState == PlaybackState::playing || state.playbackState == PlaybackState::loading);
    if (!sounding) {
        windows->setNowPlaying({}, {}, {});
        return;
    }
    const RadioStation &station = *state.currentStation;
    // The metadata counts only if it belongs to the current station: with station 12 current and
    // metadata of station 7, the tooltip shows the name of 12 and no song.
    const bool heard = state.metadata && state.metadata->stationId == station.id();
    windows->setNowPlaying(station.stationName, heard ? state.metadata->artist.value_or(QString()) : QString(),
        heard ? state.metadata->title.value_or(QString()) : QString());
}

} // namespace

// Nothing is requested here; the request is made when the returned load runs the lambda. The
// member pointer lets countries and genres share this code.
std::unique_ptr<OneShotLoad> filterLoad(ApiService *api, FilterCall call)
{
    return std::make_unique<OneShotLoad>([api, call] { return filterItems(api, call); });
}

// The initialisers only store lambdas, so one may name a provider further down the list, as the
// player's does with soundOutputProvider. What they capture is this scope's address, which
// therefore must not change. A second lambda, where there is one, disposes of the service.
ProviderScope::ProviderScope(ApiConfig config, ScopeOptions options)
    : m_config(std::move(config))
    , m_options(std::move(options))
    , apiServiceProvider(
          [this] { return std::make_unique<ApiService>(m_config); }, [](ApiService &service) { service.dispose(); })
    , audioServiceProvider(
          [this] {
              return std::make_unique<AudioService>(
                  m_options.makePlayer ? m_options.makePlayer()
                                        : std::make_unique<MpvStreamPlayer>(MpvOptions{.warmSpare = true}));
          },
          [](AudioService &service) { service.dispose(); })
    , metadataServiceProvider([this] { return std::make_unique<MetadataService>(apiServiceProvider.read()); },
          [](MetadataService &service) { service.dispose(); })
    , preferencesStoreProvider([this] {
        // The stores that are given m_saveProblems keep to one shared object for reporting, so it
        // has to be there for as long as they are.
        return std::make_unique<PreferencesStore>(
            m_options.preferencesPath.isEmpty() ? PreferencesStore::defaultFilePath() : m_options.preferencesPath,
            &m_saveProblems);
    })
    , settingsServiceProvider([this] { return std::make_unique<SettingsService>(preferencesStoreProvider.read()); },
          [](SettingsService &service) { service.dispose(); })
    , favoritesServiceProvider([this] { return std::make_unique<FavoritesService>(preferencesStoreProvider.read()); },
          [](FavoritesService &service) { service.dispose(); })
    , songHistoryProvider([this] {
        auto history = std::make_unique<SongHistory>(
            beside(m_options.preferencesPath, QStringLiteral("history.json"), SongHistory::defaultFilePath()),
            &m_saveProblems);
        // Loading comes before the pointer is handed out, so the first reader already finds the
        // stored songs and nothing can be recorded ahead of them. The other file-backed lists
        // below do the same.
        history->load();
        return history;
    })
    , recentStationsProvider([this] {
        auto recent = std::make_unique<RecentStations>(beside(m_options.preferencesPath,
            QStringLiteral("recent-stations.json"), RecentStations::defaultFilePath()), &m_saveProblems);
        recent->load();
        return recent;
    })
    , stationCacheProvider([this] {
        // Unlike the other stores, the cache is given no m_saveProblems.
        auto cache = std::make_unique<StationCache>(beside(m_options.preferencesPath, QStringLiteral("stations.json"),
            StationCache::defaultFilePath()));
        cache->load();
        return cache;
    })
    , ownStationsProvider([this] {
        auto stations = std::make_unique<OwnStations>(beside(m_options.preferencesPath, QStringLiteral("own-stations.json"),
            OwnStations::defaultFilePath()), &m_saveProblems);
        stations->load();
        return stations;
    })
    , stationLookupProvider([this] {
        // The api is passed as a function, so this read does not create it; the cache and the own
        // stations are read, and loaded, at once.
        return std::make_unique<StationLookup>(
            [this] { return apiServiceProvider.read(); }, stationCacheProvider.read(), ownStationsProvider.read());
    })
    , stationVolumesProvider([this] {
        auto volumes = std::make_unique<StationVolumes>(beside(m_options.preferencesPath,
            QStringLiteral("station-volumes.json"), StationVolumes::defaultFilePath()), &m_saveProblems);
        volumes->load();
        return volumes;
    })
    , playerProvider([this] {
        auto player = std::make_unique<PlayerNotifier>(audioServiceProvider.read(), metadataServiceProvider.read(),
            apiServiceProvider.read(), settingsServiceProvider.read(), stationVolumesProvider.read());
        // Every title heard goes into the history, whether or not it is shown,
        // and the station played goes first among the recent ones and is kept
        // for playing while offline: each on a new station or a new title,
        // not on every change of the player (a volume step among them).
        SongHistory *history = songHistoryProvider.read();
        RecentStations *recent = recentStationsProvider.read();
        StationCache *cache = stationCacheProvider.read();
        struct Seen
        {
            qint64 stationId = 0;
            QString title; // the station's id and the text heard on it
        };
        // History is the context object, so the connection ends with it. The lambda is not
        // mutable, so what was last seen sits behind a shared pointer, where it can change from
        // one call to the next.
        QObject::connect(player.get(), &Notifier::stateChanged, history,
            [history, recent, cache, p = player.get(), seen = std::make_shared<Seen>()] {
                const PlayerState &state = p->state();
                // What was last seen is kept while there is no station: if station 12 goes and
                // comes back with no other in between, it is not recorded again.
                if (!state.currentStation)
                    return;
                const RadioStation &station = *state.currentStation;
                // On the first change with station 12 the id goes from 0 to 12, the title is
                // emptied and the station is recorded; a volume step after that finds 12 again and
                // passes by. Emptying the title lets the same text count anew on another station.
                if (station.id() != seen->stationId) {
                    *seen = {station.id(), {}};
                    recent->record(station);
                    // A station whose id is not a catalogue id is recorded as recent but not put
                    // in the cache.
                    if (RadioStation::isCatalogueId(station.id()))
                        cache->store({station});
                }
                if (state.metadata && state.metadata->stationId == station.id()
                    && state.metadata->nowPlayingText() != seen->title) {
                    // Only a change of text is recorded: A, A, B, A gives three entries. Right
                    // after a new station the title is empty, so metadata with an empty text adds
                    // none.
                    seen->title = state.metadata->nowPlayingText();
                    history->record(*state.metadata, station);
                }
            });
        // The pointer is passed along because playerProvider is still making this object; reading
        // the provider from the wiring would ask for the player before it exists.
        wireDesktopToPlayer(player.get());
        // The chosen sound output is followed from the first station on.
        static_cast<void>(soundOutputProvider.read());
        return player;
    })
    , soundOutputProvider([this] {
        // This must not read playerProvider, directly or through another provider: the player's
        // own factory reads this one before it returns.
        auto output = std::make_unique<SoundOutput>(audioServiceProvider.read());
        SettingsService *settings = settingsServiceProvider.read();
        // The signal tells of later changes only, so the stored choice is applied by hand first.
        output->setChosen(settings->settings().audioDevice);
        QObject::connect(settings, &SettingsService::settingsChanged, output.get(),
            [o = output.get()](const AppSettings &s) { o->setChosen(s.audioDevice); });
        return output;
    })
    , sleepTimerProvider([this] {
        // Starting a timer creates the player if nothing has yet.
        PlayerNotifier *player = playerProvider.read();
        AudioService *audio = audioServiceProvider.read();
        // The fade moves the sound's volume only; the stored setting stays.
        auto timer = std::make_unique<SleepTimer>(
            SleepTimer::Actions{.volume = [player] { return player->state().volume; },
                .applyVolume = [audio](double volume) { audio->setVolume(volume); },
                .stopPlayback =
                    [this, player] {
                        // A recording ends with the sound, saying why.
                        if (recorderProvider.exists()) {
                            // Checking exists() first avoids making a recorder only to stop it.
                            // The call comes before player->stop(), so that the recording ends
                            // with this reason and not because the sound went away.
                            recorderProvider.read()->stopSaying(
                                QCoreApplication::translate("Recorder", "Recording stopped: the sleep timer ended"));
                        }
                        player->stop();
                    }},
            m_options.sleepTimings);
        if (WindowsService *windows = m_options.windows) {
            // The menu's cancel entry starts disabled and is enabled only while a timer is active.
            // The id must match the one given in wireDesktop().
            QObject::connect(timer.get(), &SleepTimer::changed, windows,
                [windows, t = timer.get()] { windows->setEntryEnabled(QStringLiteral("sleep_cancel"), t->isActive()); });
        }
        return timer;
    })
    , recorderProvider([this] {
        SettingsService *settings = settingsServiceProvider.read();
        // The folder is looked up in the settings at each call, not copied here, so a folder
        // chosen later holds for this recorder too. keepFolder writes the recorder's folder back
        // to the same setting.
        auto recorder = std::make_unique<Recorder>(playerProvider.read(), metadataServiceProvider.read(),
            Recorder::Options{.chosenFolder = [settings] { return settings->settings().recordingsFolder; },
                .keepFolder
                = [settings](const QString &folder) { settings->set(QStringLiteral("recordingsFolder"), folder); },
                .environment = m_options.recordingEnvironment});
        QObject::connect(settings, &SettingsService::settingsChanged, recorder.get(),
            [r = recorder.get()] { r->settingsChanged(); });
        // Done here because the recorder may be made at any time, by a screen or by the tray's own
        // entry.
        wireDesktopToRecorder(recorder.get());
        return recorder;
    })
    , stationsProvider([this] { return std::make_unique<StationsNotifier>(apiServiceProvider.read()); })
    , settingsProvider([this] {
        return std::make_unique<SettingsNotifier>(settingsServiceProvider.read(), m_options.windowControls);
    })
    , favoritesProvider([this] {
        return std::make_unique<FavoritesNotifier>(
            favoritesServiceProvider.read(), [this] { return apiServiceProvider.read(); }, stationCacheProvider.read());
    })
    , votesProvider([this] {
        return std::make_unique<VotesNotifier>(apiServiceProvider.read(), preferencesStoreProvider.read());
    })
    , ownStationsControllerProvider([this] {
        // Probing an address uses a player apart from the one being listened to, and mpv's null
        // output keeps it silent. A factory in the options takes precedence.
        StreamProbe::MakePlayer makeProbe = m_options.makeProbePlayer;
        if (!makeProbe)
            makeProbe = [] { return std::make_unique<MpvStreamPlayer>(MpvOptions{.audioOutput = QStringLiteral("null")}); };
        // The favourites are created together with the controller, but their list is read afresh
        // at each call of the lambda.
        FavoritesNotifier *favorites = favoritesProvider.read();
        return std::make_unique<OwnStationsController>(ownStationsProvider.read(), makeProbe,
            [favorites] { return favorites->state().favoriteStations; });
    })
    , isPlayingProvider([this] { return DerivedState::isPlaying(playerProvider.read()); })
    , currentStationProvider([this] { return DerivedState::currentStation(playerProvider.read()); })
    , volumeProvider([this] { return DerivedState::volume(playerProvider.read()); })
    , isFavoriteProvider([this] { return DerivedState::isFavorite(favoritesProvider.read()); })
    , hasVotedProvider([this] { return DerivedState::hasVoted(votesProvider.read()); })
    , countriesProvider([this] { return filterLoad(apiServiceProvider.read(), &ApiService::getCountries); })
    , genresProvider([this] { return filterLoad(apiServiceProvider.read(), &ApiService::getGenres); })
{
    // One name per object, the name the screens know it by.
    m_registry.add("api", apiServiceProvider);
    m_registry.add("stations", stationsProvider);
    m_registry.add("player", playerProvider);
    m_registry.add("soundOutput", soundOutputProvider);
    m_registry.add("settings", settingsProvider);
    m_registry.add("history", songHistoryProvider);
    m_registry.add("recentStations", recentStationsProvider);
    m_registry.add("sleepTimer", sleepTimerProvider);
    m_registry.add("recorder", recorderProvider);
    m_registry.add("stationLookup", stationLookupProvider);
    m_registry.add("ownStations", ownStationsProvider);
    m_registry.add("ownStationsController", ownStationsControllerProvider);
    m_registry.add("favorites", favoritesProvider);
    // These two are plain members without a provider, so the registry gets a function returning
    // their address.
    m_registry.add<SaveProblems>("saveProblems", [this] { return &m_saveProblems; });
    m_registry.add<KeptView>("keptView", [this] { return &m_keptView; });
    m_registry.add("votes", votesProvider);
    m_registry.add("isPlaying", isPlayingProvider);
    m_registry.add("currentStation", currentStationProvider);
    m_registry.add("volume", volumeProvider);
    m_registry.add("isFavorite", isFavoriteProvider);
    m_registry.add("hasVoted", hasVotedProvider);
    m_registry.add("countries", countriesProvider);
    m_registry.add("genres", genresProvider);
    // This only sets up menu and handlers and reads no provider, so constructing the scope starts
    // neither player nor network service.
    wireDesktop();
}

// Members are destroyed in the reverse order of their declaration in the class, whatever the order
// of the initialiser list. Moving a declaration changes which objects are still there while
// another goes.
ProviderScope::~ProviderScope() = default;

void ProviderScope::wireDesktop()
{
    if (WindowsService *windows = m_options.windows) {
        // Each entry reads its provider when chosen: the player and the timer
        // come to life on first use, not for the menu.
        QList<WindowsService::MenuEntry> menu{
            {QStringLiteral("play_pause"), QCoreApplication::translate("TrayMenu", "Play/Pause"), [this] { playerProvider.read()->togglePlayPause(); }, false},
            {QStringLiteral("stop"), QCoreApplication::translate("TrayMenu", "Stop"), [this] { playerProvider.read()->stop(); }},
            {}};
        // For a choice of 30 the id is sleep_30 and the text has 30 in place of %n. Choosing
        // another length calls start() on the same timer.
        for (const int minutes : SleepTimer::choices()) {
            menu.append({QStringLiteral("sleep_%1").arg(minutes), QCoreApplication::translate("TrayMenu", "Sleep in %n minutes", "", minutes),
                [this, minutes] { sleepTimerProvider.read()->start(minutes); }});
        }
        menu.append({QStringLiteral("sleep_cancel"), QCoreApplication::translate("TrayMenu", "Cancel sleep timer"),
            [this] { sleepTimerProvider.read()->cancel(); }, false});
        menu.append(WindowsService::MenuEntry{});
        // Disabled until the player has a station, which wireDesktopToPlayer() watches. The
        // entries capture this scope, so it has to live as long as they can be chosen.
        menu.append({QStringLiteral("record"), QCoreApplication::translate("Recorder", "Record"),
            [this] { recorderProvider.read()->toggle(); }, false});
        windows->setMenuEntries(std::move(menu));
    }
    if (MediaControlsService *media = m_options.mediaControls) {
        // Raising and quitting both act on the window, so without a windows service the media
        // controls get neither handler.
        if (WindowsService *windows = m_options.windows) {
            media->setRaiseHandler([windows] { windows->showWindow(); });
            media->setQuitHandler([windows] { windows->exitApp(); });
        }
    }
}

void ProviderScope::wireDesktopToPlayer(PlayerNotifier *player)
{
    wireComfortToPlayer(player);
    WindowsService *windows = m_options.windows;
    MediaControlsService *media = m_options.mediaControls;
    // A volume set from the system's media controls goes through the player, and the state change
    // that follows reports it back through updateVolume() below.
    if (media)
        media->setVolumeHandler([player](double volume) { player->setVolume(volume); });
    if (!windows && !media)
        return;
    // The connection ends with the player, but windows and media are bare pointers and have to
    // outlive it. Nothing is pushed at once: menu, tooltip and volume are first set at the next
    // state change.
    QObject::connect(player, &Notifier::stateChanged, player, [windows, media, player] {
        const PlayerState &state = player->state();
        if (windows) {
            windows->setEntryEnabled(QStringLiteral("play_pause"), state.hasStation());
            windows->setEntryEnabled(QStringLiteral("record"), state.hasStation());
            showNowPlaying(windows, state);
        }
        if (media)
            media->updateVolume(state.volume);
    });
}

void ProviderScope::wireDesktopToRecorder(Recorder *recorder)
{
    WindowsService *windows = m_options.windows;
    if (!windows)
        return;
    QObject::connect(recorder, &Recorder::changed, windows, [windows, recorder] {
        windows->setRecording(recorder->recording());
        // One entry both starts and stops, so its text names what choosing it will do next while
        // its id stays record.
        windows->setEntryText(QStringLiteral("record"),
            recorder->recording() ? QCoreApplication::translate("Recorder", "Stop recording")
                                  : QCoreApplication::translate("Recorder", "Record"));
    });
}

void ProviderScope::wireComfortToPlayer(PlayerNotifier *player)
{
    KeepAwake *awake = m_options.keepAwake;
    SongNotifications *songs = m_options.songNotifications;
    if (!awake && !songs)
        return;
    SettingsService *settings = settingsServiceProvider.read();
    // Used both for the first values and as the slot, so the two cannot drift apart. It holds
    // copies of the two pointers, as it runs long after this method has returned.
    const auto followSettings = [awake, songs](const AppSettings &values) {
        if (awake)
            awake->setEnabled(values.keepAwake);
        if (songs)
            songs->setEnabled(values.songNotifications);
    };
    // Applied once now, since settingsChanged reports only what changes later.
    followSettings(settings->settings());
    QObject::connect(settings, &SettingsService::settingsChanged, player, followSettings);
    QObject::connect(player, &Notifier::stateChanged, player, [awake, songs, player] {
        const PlayerState &state = player->state();
        // Starting, playing, and the gaps while a dropped stream is reopened;
        // not a pause the listener chose, a stop or a failure.
        const bool sounding
            = state.playbackState == PlaybackState::playing || state.playbackState == PlaybackState::loading;
        // While a dropped stream is reopened the computer is kept awake even if the state is
        // neither playing nor loading. A pause during that time wins: reconnecting and paused
        // gives false.
        if (awake)
            awake->setPlaying(sounding || (state.reconnecting && state.playbackState != PlaybackState::paused));
        // The metadata is passed on as it is, without the station check showNowPlaying() makes,
        // and the reconnecting flag goes separately, so a gap can be told from a stop.
        if (songs)
            songs->follow(state.currentStation, state.metadata, sounding, state.reconnecting);
    });
}
