#pragma once
// Tells local tools where the bridge listens: a file in the user's runtime
// folder that only the user can read, removed when the bridge stops.
#include <cstdint>
#include <optional>
#include <string>

namespace corvastel_lib::platform {

class RuntimeFile {
 public:
  // Writes {"port", "token", "pid"} with mode 0600; empty path on failure.
  RuntimeFile(uint16_t port, const std::string& token);
  ~RuntimeFile();
  RuntimeFile(const RuntimeFile&) = delete;
  RuntimeFile& operator=(const RuntimeFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// "$XDG_RUNTIME_DIR/corvastel-bridge.json" (GLib's fallback when unset).
std::string runtime_file_path();

}  // namespace corvastel_lib::platform
