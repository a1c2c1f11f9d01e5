/*
 * Inverts one stored boolean into the icons' start state; a first run's null settings leave them
 * hidden.
 */
#include "app/startup_settings.h"

namespace corvastel::app {

bool icons_hidden_from_settings(const platform::Json& settings) {
  if (!settings.is_object()) return true;
  const auto shown = settings.find("showWindowsIcons");
  if (shown == settings.end() || !shown->is_boolean()) return true;
  return !shown->get<bool>();
}

}  // namespace corvastel::app
