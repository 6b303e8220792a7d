// The build that is shipped: no timing comes from the environment.
#include "testhooks.h"

namespace TestHooks {

std::optional<int> milliseconds(const char *)
{
    return std::nullopt;
}

} // namespace TestHooks
