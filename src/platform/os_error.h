#pragma once
// The system's text for an error number, as every host error shows it.
#include <cstring>
#include <string>

namespace corvastel_lib::platform {

inline std::string os_error_text(int code) {
  return std::string(std::strerror(code)) + " (os error " + std::to_string(code) + ")";
}

}  // namespace corvastel_lib::platform
