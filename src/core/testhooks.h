#pragma once

#include <optional>

// Timings that the end-to-end tests shorten from the environment: the
// window's time kept while hidden (TAVURO_HIDDEN_PAGES_MS), the sleep
// timer's minute (TAVURO_SLEEP_MINUTE_MS), and which libmpv plays. Only a build for the tests reads
// them (TAVURO_TEST_HOOKS, chosen in CMake); what is shipped keeps its own
// timings whatever the environment holds.
namespace TestHooks {

// The milliseconds set in the environment variable `name` (0 or more); none
// where unset, unreadable, or in a build without the hooks.
[[nodiscard]] std::optional<int> milliseconds(const char *name);
// Whether the environment variable `name` is 1: the player passing by the
// libmpv beside the program for the system's (TAVURO_SYSTEM_LIBMPV), so
// that the fallback is tested with the same build. False in a build
// without the hooks.
[[nodiscard]] bool isOn(const char *name);

} // namespace TestHooks
