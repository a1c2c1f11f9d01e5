#include "app/settings_window.h"

namespace corvastel_lib {

// The settings window does not exist yet; opening it does nothing.
void open_settings_window(platform::App&) {}

}  // namespace corvastel_lib
