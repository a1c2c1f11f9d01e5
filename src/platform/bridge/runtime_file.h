#pragma once
// Tells local tools where the bridge listens: a file in the user's runtime
// folder that only the user can read, removed when the bridge stops. A file
// that another running instance wrote is never replaced or removed.
#include <sys/types.h>

#include <cstdint>
#include <string>

namespace corvastel::platform {

class RuntimeFile {
 public:
  // Writes {"port", "token", "pid"} with mode 0600 into `folder`; empty path
  // when it cannot, or when the file there belongs to another live instance.
  RuntimeFile(const std::string& folder, uint16_t port, const std::string& token);
  ~RuntimeFile();
  RuntimeFile(const RuntimeFile&) = delete;
  RuntimeFile& operator=(const RuntimeFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_;
  dev_t device_ = 0;  // the file we wrote, told apart from a later one
  ino_t inode_ = 0;
};

// "<folder>/corvastel-bridge.json".
std::string runtime_file_path(const std::string& folder);

}  // namespace corvastel::platform
