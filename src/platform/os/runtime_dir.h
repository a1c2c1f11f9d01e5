#pragma once
#include <string>

namespace corvastel::platform {

// The user's runtime folder: $XDG_RUNTIME_DIR, or GLib's fallback when it is
// not set.
std::string user_runtime_dir();

}  // namespace corvastel::platform
