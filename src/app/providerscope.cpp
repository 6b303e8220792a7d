#include "providerscope.h"

#include "playback/mpvstreamplayer.h"

ProviderScope::ProviderScope(ApiConfig config)
    : m_config(std::move(config))
    , apiServiceProvider([this] { return std::make_unique<ApiService>(m_config); },
                         [](ApiService &service) { service.dispose(); })
    , audioServiceProvider([] { return std::make_unique<AudioService>(std::make_unique<MpvStreamPlayer>()); },
                           [](AudioService &service) { service.dispose(); })
    , metadataServiceProvider([this] { return std::make_unique<MetadataService>(apiServiceProvider.read()); },
                              [](MetadataService &service) { service.dispose(); })
{
}

ProviderScope::~ProviderScope() = default;
