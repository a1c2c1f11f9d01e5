#pragma once
// The operating system's error text, in the one form every host error shows:
// the system's message followed by " (os error N)".
#include <string>

namespace corvastel::platform {

std::string os_error_text(int code);

}  // namespace corvastel::platform
