#pragma once
// The operating system's error text, in the one form pages see everywhere:
// the system's message followed by " (os error N)".
#include <string>

namespace corvastel::files {

std::string os_error_text(int code);

}  // namespace corvastel::files
