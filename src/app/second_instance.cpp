/*
 * Treats a repeated launch like the tray's settings entry: both call open_settings_window.
 */
#include "app/second_instance.h"

#include "app/settings_window.h"

namespace corvastel::app {

void on_second_instance(platform::App& app, const std::vector<std::string>&, const std::string&) {
  open_settings_window(app);
}

}  // namespace corvastel::app
