#pragma once
#include <string>
#include <string_view>

#include "platform/invocation.h"

namespace corvastel_lib::dispatch {

// The answer of a command whose code has not been written yet.
inline platform::CommandResult not_available(std::string_view command) {
  return platform::CommandError{"command " + std::string(command) + " is not available yet"};
}

}  // namespace corvastel_lib::dispatch
