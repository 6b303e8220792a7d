/*
 * Offers the objects of the player's process to the window through a RemoteHost. One table pairs
 * registry names with classes, and share walks it, then adds two request handlers and a clipboard
 * listener. The handlers keep plain pointers to objects from the registry, so those must live as
 * long as the host can call them.
 */
#include "sharedobjects.h"
#include "windowevent.h"

#include "browsing/ownstationscontroller.h"
#include "core/keptview.h"
#include "core/providerkinds.h"
#include "core/remotehost.h"
#include "core/saveproblems.h"
#include "localstate/favoritesnotifier.h"
#include "localstate/ownstations.h"
#include "localstate/recentstations.h"
#include "localstate/settingsnotifier.h"
#include "localstate/songhistory.h"
#include "localstate/stationlookup.h"
#include "localstate/votesnotifier.h"
#include "playback/playernotifier.h"
#include "playback/sleeptimer.h"
#include "playback/soundoutput.h"
#include "recording/recorder.h"

#include <QClipboard>
#include <QGuiApplication>

#include <array>

namespace SharedObjects {

std::span<const Shared> all()
{
    // Static, so the span handed out stays valid after the call. Each name is used both to find
    // the object in the registry and to share it.
    static const auto objects = std::to_array<Shared>({
        {"player", &PlayerNotifier::staticMetaObject},
        {"soundOutput", &SoundOutput::staticMetaObject},
        {"settings", &SettingsNotifier::staticMetaObject},
        {"history", &SongHistory::staticMetaObject},
        {"recentStations", &RecentStations::staticMetaObject},
        {"sleepTimer", &SleepTimer::staticMetaObject},
        {"recorder", &Recorder::staticMetaObject},
        {"ownStations", &OwnStations::staticMetaObject},
        {"ownStationsController", &OwnStationsController::staticMetaObject},
        {"favorites", &FavoritesNotifier::staticMetaObject},
        {"votes", &VotesNotifier::staticMetaObject},
        {"saveProblems", &SaveProblems::staticMetaObject},
        {"keptView", &KeptView::staticMetaObject},
    });
    return objects;
}

bool share(RemoteHost &host, const ProviderRegistry &registry)
{
    bool allShared = true;
    // The call stands before allShared so that one failure does not skip the rest: if "settings"
    // fails, "history" is still shared and the result is false.
    for (const Shared &shared : all())
        allShared = host.share(shared.name, registry.reachObject(shared.name), shared.meta) && allShared;
    auto *votes = registry.reach<VotesNotifier>("votes");
    // The arguments are a reference, so they are read before the first suspension; using them
    // after a co_await would need a copy. A missing argument reads as id 0.
    host.handle("vote", [votes](const QVariantList &arguments) -> QCoro::Task<QVariant> {
        co_return QVariant(co_await votes->voteForStation(arguments.value(0).toLongLong()));
    });
    auto *lookup = registry.reach<StationLookup>("stationLookup");
    host.handle("stationById", [lookup](const QVariantList &arguments) -> QCoro::Task<QVariant> {
        const StationLookup::Found found = co_await lookup->find(arguments.value(0).toLongLong());
        // An invalid QVariant is the answer for a station that was not found.
        co_return found.station ? QVariant::fromValue(*found.station) : QVariant();
    });
    // With the host as context the connection ends with it. Events other than CopyText are ignored
    // here.
    QObject::connect(&host, &RemoteHost::eventReceived, &host, [](quint16 event, const QVariantList &arguments) {
        if (WindowEvent(event) == WindowEvent::CopyText)
            QGuiApplication::clipboard()->setText(arguments.value(0).toString());
    });
    return allShared;
}

} // namespace SharedObjects
