#pragma once

#include <QMetaObject>

#include <span>

class ProviderRegistry;
class RemoteHost;

// The objects of the player's process that the window uses, each under its
// registry name, as the class the window's mirror is made as. The player's
// process shares them; the window's mirrors them.
namespace SharedObjects {

struct Shared
{
    const char *name;
    const QMetaObject *meta;
};

std::span<const Shared> all();

// Shares the scope's objects (false when one cannot be), and answers the window's requests: a vote, a
// station by its id, and text for the clipboard (held by the process that
// outlives the window).
bool share(RemoteHost &host, const ProviderRegistry &registry);

} // namespace SharedObjects
