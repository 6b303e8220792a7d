#include "providerscope.h"

ProviderScope::ProviderScope(ApiConfig config)
    : m_config(std::move(config))
    , apiServiceProvider([this] { return std::make_unique<ApiService>(m_config); },
                         [](ApiService &service) { service.dispose(); })
{
}

ProviderScope::~ProviderScope() = default;
