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

private:
    ApiConfig m_config;
    RemoteLink *m_link;
    ProviderRegistry m_registry;
    AppBridge::Requests m_requests;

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
