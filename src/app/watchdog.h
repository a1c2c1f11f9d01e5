#pragma once
// The watchdog chain: the application starts a short-lived launcher, the
// launcher starts the watchdog and ends, and the watchdog shows the desktop
// icons again once the application process has ended, however it ended.
#include <cstdint>
#include <optional>
#include <string_view>

namespace corvastel::app {

// Starts this executable again as `<exe> <option> <process_id>` in a session
// of its own, so that neither a signal to the caller's process group nor the
// end of its terminal reaches it. Falls back to the caller's session when
// that is refused. Working folder, environment and standard input, output
// and error are the caller's; no other descriptor is passed on. Reports no
// failure and never waits for the child; answers the child's id, which a
// caller that lives on hands to platform::reap_when_ended.
std::optional<int> spawn_watchdog(std::string_view option, std::uint32_t process_id);

// Blocks until the process `process_id` has ended. Answers at once when it
// cannot be watched: it has already ended, the id is 0 or names no process.
void wait_for_process_end(std::uint32_t process_id);

}  // namespace corvastel::app
