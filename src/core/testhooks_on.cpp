// The build for the tests: the hooks read the environment.
#include "testhooks.h"

#include <QtGlobal>

namespace TestHooks {

std::optional<int> milliseconds(const char *name)
{
    bool ok = false;
    const int value = qEnvironmentVariableIntValue(name, &ok);
    return ok && value >= 0 ? std::optional<int>(value) : std::nullopt;
}

bool isOn(const char *name)
{
    return qEnvironmentVariableIntValue(name) == 1;
}

} // namespace TestHooks
