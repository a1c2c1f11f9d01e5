#pragma once
// SIGTERM, SIGINT, SIGHUP and SIGQUIT on the main loop. They are held back
// from before the libraries' own start-up code and caught from the start of
// main: one that came while the application was still being made would
// otherwise end the process by its default action, without its exit path.
#include <functional>

namespace corvastel::platform {

// Blocks the quit signals, so that one that comes is left pending. Called
// before the libraries' start-up code runs, while the process has only one
// thread: threads started from then on inherit the block.
void hold_quit_signals_back();

// Unblocks them on this thread: one held back meanwhile is delivered now,
// with whatever action is set for it by then.
void let_quit_signals_through();

// From now on the quit signals are caught and kept until they are watched,
// one held back before included. Called once, at the start of main, before
// any thread of this program's own starts.
void catch_quit_signals();

// Runs `on_quit` on the main context for each quit signal caught, those
// caught before this call included (catching them first if nobody has).
// Called once, on the main thread.
void watch_quit_signals(std::function<void()> on_quit);

}  // namespace corvastel::platform
