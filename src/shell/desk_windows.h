#pragma once
#include "platform/app.h"

namespace corvastel_lib::shell {

// Destroys every desk window and makes one per monitor, placed on the
// monitor's work area. Failures are skipped.
void create_desk_windows(platform::App& app);

// Labels of desk windows: at least five characters, beginning with "desk-".
bool is_desk_label(const std::string& label);

}  // namespace corvastel_lib::shell
