#pragma once

#include "catalogue/apiconfig.h"
#include "catalogue/apiservice.h"
#include "playback/audioservice.h"
#include "playback/metadataservice.h"
#include "providerkinds.h"

// The composition root: every shared service, controller and derived value of
// the app is reached through one of these providers. Each object is created on
// first use and lives as long as the scope; the app never tears the scope
// down, so dispose hooks run only when a test discards the scope.
class ProviderScope
{
public:
    explicit ProviderScope(ApiConfig config);
    ProviderScope(const ProviderScope &) = delete;
    ProviderScope &operator=(const ProviderScope &) = delete;
    ~ProviderScope();

    [[nodiscard]] const ApiConfig &config() const { return m_config; }

private:
    ApiConfig m_config;

public:
    // Declared in dependency order, so that destruction runs dependents first.
    SharedProvider<ApiService> apiServiceProvider;
    SharedProvider<AudioService> audioServiceProvider;
    SharedProvider<MetadataService> metadataServiceProvider;
};
