#pragma once
// Opening the display for GTK.

namespace corvastel::platform {

// Opens the default display for GTK (main thread, before any window);
// false when it cannot be opened.
bool open_display();

}  // namespace corvastel::platform
