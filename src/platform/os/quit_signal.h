#pragma once
// SIGTERM, SIGINT, SIGHUP and SIGQUIT on the main loop. They are caught
// from the start of main: one that came while the application was still
// being made would otherwise end the process by its default action, without
// its exit path.
#include <functional>

namespace corvastel::platform {

// From now on the quit signals are caught and kept until they are watched.
// Called once, at the start of main, before any other thread starts.
void catch_quit_signals();

// Runs `on_quit` on the main context for each quit signal caught, those
// caught before this call included (catching them first if nobody has).
// Called once, on the main thread.
void watch_quit_signals(std::function<void()> on_quit);

}  // namespace corvastel::platform
