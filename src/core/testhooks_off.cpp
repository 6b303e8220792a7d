// The build that is shipped: no timing comes from the environment.
#include "testhooks.h"

namespace TestHooks {

std::optional<int> milliseconds(const char *)
{
    return std::nullopt;
}

bool isOn(const char *)
{
    return false;
}

} // namespace TestHooks
