#include "platform/os/listen_backlog.h"

#include <sys/socket.h>

#include <fstream>

namespace corvastel::platform {

int system_listen_backlog() {
  std::ifstream file("/proc/sys/net/core/somaxconn");
  long value = 0;
  // The kernel silently caps a larger backlog at this value.
  if (file >> value && value > 0 && value <= 0x7fffffff) return static_cast<int>(value);
  return SOMAXCONN;
}

}  // namespace corvastel::platform
