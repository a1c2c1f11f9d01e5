#pragma once
// The freedesktop Trash.
#include <optional>
#include <string>
#include <vector>

namespace corvastel::platform {

// Moves each item (file-system bytes) to the Trash, in order, stopping at
// the first failure. Answers that failure's description, or nothing.
std::optional<std::string> move_to_trash(const std::vector<std::string>& paths);

// The Trash's name as the desktop's file services give it, or nothing when
// they give none.
std::optional<std::string> trash_display_name();

}  // namespace corvastel::platform
