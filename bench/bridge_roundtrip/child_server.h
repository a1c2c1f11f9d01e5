#pragma once
// The servers measured over HTTP, each a process of its own: the end-to-end
// build of Corvastel (its bridge) and the bare libsoup echo.
#include <gio/gio.h>

#include <cstdint>
#include <string>

namespace bench {

class ChildServer {
 public:
  // Starts the end-to-end host in private folders; waits for its bridge file.
  static ChildServer bridge_host(const std::string& exe);
  // Starts the echo server; it prints its port.
  static ChildServer echo(const std::string& exe);
  ChildServer(ChildServer&& other) noexcept;
  ~ChildServer();

  uint16_t port = 0;
  std::string token;  // the bridge's; empty for the echo

 private:
  ChildServer() = default;
  GSubprocess* process_ = nullptr;
  std::string home_;  // removed at the end
};

}  // namespace bench
