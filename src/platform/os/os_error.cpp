#include "platform/os/os_error.h"

#include <string.h>

namespace corvastel::platform {

std::string os_error_text(int code) {
  char buffer[256];
  // The GNU strerror_r answers a pointer that may or may not be the buffer.
  std::string message = ::strerror_r(code, buffer, sizeof buffer);
  while (!message.empty() && (message.back() == ' ' || message.back() == '\t' ||
                              message.back() == '\n' || message.back() == '\r'))
    message.pop_back();
  return message + " (os error " + std::to_string(code) + ")";
}

}  // namespace corvastel::platform
