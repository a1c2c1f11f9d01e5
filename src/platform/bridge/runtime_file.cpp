#include "platform/bridge/runtime_file.h"

#include <fcntl.h>
#include <glib.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/json.h"

namespace corvastel_lib::platform {

std::string runtime_file_path() {
  const char* dir = g_get_user_runtime_dir();
  return std::string(dir ? dir : "/tmp") + "/corvastel-bridge.json";
}

RuntimeFile::RuntimeFile(uint16_t port, const std::string& token) {
  const std::string path = runtime_file_path();
  const std::string temp = path + ".tmp";
  ::unlink(temp.c_str());
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) return;
  OrderedJson record{{"port", port}, {"token", token}, {"pid", ::getpid()}};
  const std::string text = dump_json(record);
  const bool written = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::fchmod(fd, 0600);
  ::close(fd);
  if (!written || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return;
  }
  path_ = path;
}

RuntimeFile::~RuntimeFile() {
  if (!path_.empty()) ::unlink(path_.c_str());
}

}  // namespace corvastel_lib::platform
