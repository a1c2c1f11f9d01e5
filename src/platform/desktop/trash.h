#pragma once
// The freedesktop Trash as the desktop shows it.
#include <optional>
#include <string>

namespace corvastel::platform {

// The Trash's name as the desktop's file services give it, or nothing when
// they give none.
std::optional<std::string> trash_display_name();

}  // namespace corvastel::platform
