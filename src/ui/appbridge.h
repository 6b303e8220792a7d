#pragma once

#include "core/providerkinds.h"
#include "browsing/favoritelistmodel.h"
#include "browsing/ownstationscontroller.h"
#include "browsing/stationlistmodel.h"
#include "browsing/stationsnotifier.h"
#include "catalogue/apiconfig.h"
#include "catalogue/radiostation.h"
#include "localstate/favoritesnotifier.h"
#include "localstate/ownstations.h"
#include "localstate/settingsnotifier.h"
#include "localstate/recentstations.h"
#include "localstate/songhistory.h"
#include "playback/soundoutput.h"
#include "playback/playernotifier.h"
#include "playback/sleeptimer.h"
#include "recording/recorder.h"

#include <QObject>
#include <QQmlEngine>
#include <QRect>

#include <functional>

#include <QCoro/QCoroQmlTask>

class StationImageProvider;

// What the screens reach: the shared objects of the registry, each by its one
// name (a new one is a property line here and a registry line in the
// composition root), and the few operations that belong to no one object.
// Each provider is read on first use, so a controller comes to life when the
// first screen needs it.
class AppBridge : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(App)
    QML_SINGLETON

    Q_PROPERTY(StationsNotifier *stations READ stations CONSTANT)
    Q_PROPERTY(StationListModel *stationList READ stationList CONSTANT)
    Q_PROPERTY(FavoriteListModel *favoriteList READ favoriteList CONSTANT)
    // The objects of the player's process (in this process, or mirrored in
    // the window's), each with its class's properties and methods:
    // the titles heard, newest first (SongHistory);
    Q_PROPERTY(QObject *history READ history CONSTANT)
    // the stations played last, the latest first (RecentStations);
    Q_PROPERTY(QObject *recentStations READ recentStations CONSTANT)
    Q_PROPERTY(QObject *sleepTimer READ sleepTimer CONSTANT)
    // the recording of the station playing (Ctrl+R), and its folder (Recorder);
    Q_PROPERTY(QObject *recorder READ recorder CONSTANT)
    // the stations the listener added, and the form's and playlists' work
    // (OwnStations, OwnStationsController);
    Q_PROPERTY(QObject *ownStations READ ownStations CONSTANT)
    Q_PROPERTY(QObject *ownStationsController READ ownStationsController CONSTANT)
    Q_PROPERTY(QObject *player READ player CONSTANT)
    // the sound outputs to choose from, and the one followed (SoundOutput);
    Q_PROPERTY(QObject *soundOutput READ soundOutput CONSTANT)
    Q_PROPERTY(QObject *settings READ settings CONSTANT)
    Q_PROPERTY(QObject *favorites READ favorites CONSTANT)
    Q_PROPERTY(DerivedValue *isPlaying READ isPlaying CONSTANT)
    Q_PROPERTY(DerivedValue *currentStation READ currentStation CONSTANT)
    Q_PROPERTY(DerivedValue *volume READ volume CONSTANT)
    Q_PROPERTY(OneShotLoad *countries READ countries CONSTANT)
    Q_PROPERTY(OneShotLoad *genres READ genres CONSTANT)
    Q_PROPERTY(QString baseUrl READ baseUrl CONSTANT)
    // The settings name the system: "Windows" there, the desktop elsewhere.
    Q_PROPERTY(bool onWindows READ onWindows CONSTANT)

public:
    // What the bridge asks of the player's process beyond its objects.
    struct Requests
    {
        // Resolves to true when the vote was accepted now.
        std::function<QCoro::Task<QVariant>(qint64 stationId)> vote;
        // Resolves to the station, or to nothing when none is known.
        std::function<QCoro::Task<QVariant>(qint64 stationId)> stationById;
        // Puts text on the clipboard, held by the process that outlives the window.
        std::function<void(const QString &text)> copyText;
    };

    AppBridge(const ProviderRegistry *providers, ApiConfig config, StationImageProvider *images, Requests requests,
        QObject *parent = nullptr);

    // The engine carries the registry, server, image provider and requests it was started with.
    static AppBridge *create(QQmlEngine *engine, QJSEngine *);
    static void attach(QQmlEngine *engine, const ProviderRegistry *providers, const ApiConfig *config,
        StationImageProvider *images, const Requests *requests);
    // The requests answered in this process, by the scope's own objects.
    static Requests localRequests(const ProviderRegistry *providers);

    StationsNotifier *stations() { return reach<StationsNotifier>("stations"); }
    QObject *player() { return m_providers->reachObject("player"); }
    QObject *soundOutput() { return m_providers->reachObject("soundOutput"); }
    QObject *settings() { return m_providers->reachObject("settings"); }
    QObject *history() { return m_providers->reachObject("history"); }
    QObject *recentStations() { return m_providers->reachObject("recentStations"); }
    QObject *sleepTimer() { return m_providers->reachObject("sleepTimer"); }
    QObject *recorder() { return m_providers->reachObject("recorder"); }
    QObject *ownStations() { return m_providers->reachObject("ownStations"); }
    QObject *ownStationsController() { return m_providers->reachObject("ownStationsController"); }
    QObject *favorites() { return m_providers->reachObject("favorites"); }
    DerivedValue *isPlaying() { return reach<DerivedValue>("isPlaying"); }
    DerivedValue *currentStation() { return reach<DerivedValue>("currentStation"); }
    DerivedValue *volume() { return reach<DerivedValue>("volume"); }
    OneShotLoad *countries() { return reach<OneShotLoad>("countries"); }
    OneShotLoad *genres() { return reach<OneShotLoad>("genres"); }
    // The screens' own views of the lists.
    StationListModel *stationList();
    FavoriteListModel *favoriteList();
    [[nodiscard]] QString baseUrl() const { return m_config.baseUrl(); }
    [[nodiscard]] static bool onWindows();

    Q_INVOKABLE DerivedValue *isFavorite(qint64 stationId);
    Q_INVOKABLE DerivedValue *hasVoted(qint64 stationId);

    // Resolves to true when the vote was accepted now.
    Q_INVOKABLE QCoro::QmlTask vote(qint64 stationId);
    // Resolves to the station, or to nothing when the server has none.
    Q_INVOKABLE QCoro::QmlTask stationById(qint64 stationId);
    // One search of the catalogue by text, page 1 with no other choice;
    // searchAnswered tells the answer, with the text it was asked for.
    Q_INVOKABLE void search(const QString &text);
    // Puts the station's share text on the clipboard.
    Q_INVOKABLE void copyLink(const RadioStation &station);

    // Picture sources; empty when there is nothing to ask for.
    Q_INVOKABLE QString faviconSource(const RadioStation &station) const;
    // The artwork of a now-playing record: inline data: artwork decoded in
    // memory, a server path completed with the server's address.
    Q_INVOKABLE QString artworkSource(const QString &artwork, bool logErrors = false);

    // Hands the next and previous station operations to the player.
    Q_INVOKABLE void registerNavigation();

    // The maker's web site, in the user's browser; false when it cannot be opened.
    Q_INVOKABLE bool openWebsite() const;

    // Logs a console line exactly as given.
    Q_INVOKABLE void log(const QString &line) const;
    // The work area of the display under the mouse pointer (the primary
    // display's when none is): where the window opens, centred.
    Q_INVOKABLE QRect workAreaUnderPointer() const;
    // Where the window opens: where it was left, while that is on a screen
    // (WindowPlacement); `width` and `height` for a window never placed.
    Q_INVOKABLE QRect windowPlace(int width, int height);
    Q_INVOKABLE bool windowWasMaximized();
    // Keeps the window's normal place and whether it is maximised, for the
    // next window and the next start; what did not change is not written.
    Q_INVOKABLE void keepWindowPlace(const QRect &normal, bool maximized);

Q_SIGNALS:
    void searchAnswered(const QString &text, bool ok, const QVariantList &stations, const QString &error);
    // Something the listener gave could not be kept on disk; in words.
    void saveFailed(const QString &message);

private:
    template<typename T>
    T *reach(const char *name)
    {
        return m_providers->reach<T>(name);
    }
    QCoro::Task<> runSearch(QString text);

    const ProviderRegistry *m_providers;
    ApiConfig m_config;
    StationImageProvider *m_images;
    Requests m_requests;
    // Where the last playlist was read or written, for the next dialog.
    StationListModel *m_stationList = nullptr;
    FavoriteListModel *m_favoriteList = nullptr;
};
