#pragma once

namespace corvastel::platform {
class App;
}

namespace corvastel::app {
// Hides or shows the desktop's own icons for the rest of the run: the flag,
// the tray's check mark (checked = shown), the icon view, and the event that
// tells the pages. Main thread; written to no document.
void set_icons_hidden(platform::App& app, bool hidden);

}  // namespace corvastel::app
