#pragma once
#include "platform/runtime/json.h"

namespace corvastel::app {

// Whether the desktop's own icons start hidden: the opposite of the settings'
// boolean "showWindowsIcons"; true when the settings are no object, or the
// key is missing or no boolean.
bool icons_hidden_from_settings(const platform::Json& settings);

}  // namespace corvastel::app
