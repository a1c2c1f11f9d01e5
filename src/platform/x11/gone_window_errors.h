#pragma once

namespace corvastel::platform {

// Another client may destroy one of our windows at any time (a desk window
// closed with a tool, say); requests still on their way about it then fail,
// even those GDK sends itself while it frees what belonged to the window.
// GDK ends the process on any error that no trap catches, losing what is not
// yet written, so one trap is held for the whole run: errors are ignored
// from now on, while the traps pushed around single calls still see theirs.
// Call once, after the display is open; main thread.
void ignore_errors_about_gone_windows();

}  // namespace corvastel::platform
