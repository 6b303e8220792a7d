#pragma once

#include "browsing/stationsnotifier.h"
#include "catalogue/apiconfig.h"
#include "catalogue/apiservice.h"
#include "core/providerkinds.h"
#include "ui/appbridge.h"

class RemoteLink;

// What the window's process reaches: the catalogue's browsing of its own
// (the server, the station lists, the filter lists), and the player's
// objects through their mirrors, with the values the screens derive from
// them. The counterpart of the player's provider scope.
class WindowScope
{
public:
    WindowScope(ApiConfig config, RemoteLink *link);
    WindowScope(const WindowScope &) = delete;
    WindowScope &operator=(const WindowScope &) = delete;
    ~WindowScope();

    [[nodiscard]] const ProviderRegistry &registry() const { return m_registry; }
    [[nodiscard]] const ApiConfig &config() const { return m_config; }
    // The bridge's requests, made of the player's process.
    [[nodiscard]] const AppBridge::Requests *requests() const { return &m_requests; }

    // What the screens showed when the last window of this run hid (its
    // pages open, its tab, where its lists were), for this one to begin
    // with; empty for the first window. The station list and the filter
    // lists come back through the scope's own objects, without a request.
    [[nodiscard]] QVariantMap keptScreen() const { return m_kept.value(QStringLiteral("screen")).toMap(); }
    // Hands the player what this window shows, `screen` from the screens,
    // for the next window of the run.
    void keepView(const QVariantMap &screen);

private:
    std::unique_ptr<OneShotLoad> keptOrLoaded(const QString &name, QCoro::Task<ApiResponse<QList<FilterItem>>> (ApiService::*call)());

    ApiConfig m_config;
    RemoteLink *m_link;
    ProviderRegistry m_registry;
    AppBridge::Requests m_requests;
    QVariantMap m_kept;

public:
    SharedProvider<ApiService> apiServiceProvider;
    SharedProvider<StationsNotifier> stationsProvider;
    SharedProvider<DerivedValue> isPlayingProvider;
    SharedProvider<DerivedValue> currentStationProvider;
    SharedProvider<DerivedValue> volumeProvider;
    SharedProvider<KeyedDerivedValue> isFavoriteProvider;
    SharedProvider<KeyedDerivedValue> hasVotedProvider;
    SharedProvider<OneShotLoad> countriesProvider;
    SharedProvider<OneShotLoad> genresProvider;
};
