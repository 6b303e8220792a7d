#pragma once

// The root of the running program: builds the provider scope and starts the
// app on it.
namespace TavApp {

int run(int argc, char *argv[]);

} // namespace TavApp
