#pragma once
#include <functional>

namespace corvastel::platform {

// When the connection to the X server is lost (the server died, the session
// ended), runs `last_words` and ends the process with code 1. GDK's own
// handler would end it at once, with no exit event, and so without writing
// pending documents. Call once, after the display is open; main thread.
void on_display_lost(std::function<void()> last_words);

}  // namespace corvastel::platform
