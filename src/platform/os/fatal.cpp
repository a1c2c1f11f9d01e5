/*
 * Writes the message and its newline in one call, flushes, and exits without running destructors
 * or atexit handlers.
 */
#include "platform/os/fatal.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace corvastel::platform {

void fatal(std::string_view message) {
  std::string line(message);
  line.push_back('\n');
  std::fwrite(line.data(), 1, line.size(), stderr);
  std::fflush(stderr);
  std::_Exit(101);
}

}  // namespace corvastel::platform
