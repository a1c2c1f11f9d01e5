#pragma once
// SIGQUIT on the main loop. GLib's own signal sources take SIGTERM, SIGINT and
// SIGHUP but not SIGQUIT, whose default action would end the process without
// its exit path.
#include <functional>

namespace corvastel::platform {

// From now on each SIGQUIT runs `on_quit` on the main context instead of
// ending the process. Called once, on the main thread.
void watch_quit_signal(std::function<void()> on_quit);

}  // namespace corvastel::platform
