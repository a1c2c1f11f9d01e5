#pragma once
#include <string_view>

namespace corvastel::platform {

// A programming error or an unrecoverable start-up failure: the message goes
// to standard error and the process ends with code 101.
[[noreturn]] void fatal(std::string_view message);

}  // namespace corvastel::platform
