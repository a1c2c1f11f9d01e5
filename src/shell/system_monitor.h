#pragma once
// The desktop monitor thread: every 1.5 s it tells the pages when the user
// becomes busy or power saving changes, has the desk windows made again when
// the monitors change, and attaches them again, or hides the desktop's icons
// again, when the other client's desktop window appears, is replaced or
// shows its icons.
#include <string>

namespace corvastel::platform {
class App;
}

namespace corvastel::shell {

// The signature of the current monitors (see monitor_signature_of), asked of
// the main thread; a call from another thread waits for it.
std::string monitor_signature(platform::App& app);

// The thread's body; never returns. Everything that touches the application
// goes to the main thread as a task, so nothing runs against an application
// that the main thread has already taken down.
[[noreturn]] void system_monitor_loop(platform::App& app);

// Starts the thread once; it is never asked to stop and never joined.
void start_system_monitor(platform::App& app);

}  // namespace corvastel::shell
