/*
 * Publishes the bridge's port and token as a JSON file. The constructor writes a temporary file
 * and renames it into place, so a reader finds a whole record, never half of one. path_ stays
 * empty unless the rename worked, and the destructor then does nothing.
 */
#include "platform/bridge/runtime_file.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/os/unique_fd.h"
#include "platform/runtime/json_read.h"

namespace corvastel::platform {
namespace {

// The file at `path` names a process other than this one that still runs.
bool owned_by_another_instance(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) return false;
  const std::string text{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const JsonRead read = read_json(text);
  if (!read.value || !read.value->is_object()) return false;
  const Json& record = *read.value;
  const auto pid = record.find("pid");
  if (pid == record.end() || !pid->is_number_integer()) return false;
  const auto owner = pid->get<long long>();
  // To kill, zero and negative numbers mean process groups, and a number above INT32_MAX would not
  // survive the cast to pid_t.
  if (owner <= 0 || owner == ::getpid() || owner > INT32_MAX) return false;
  // Signal 0 delivers nothing; it just asks whether the process exists and may be signalled.
  return ::kill(static_cast<pid_t>(owner), 0) == 0;
}

}  // namespace

std::string runtime_file_path(const std::string& folder) {
  return folder + "/corvastel-bridge.json";
}

RuntimeFile::RuntimeFile(const std::string& folder, uint16_t port, const std::string& token) {
  const std::string path = runtime_file_path(folder);
  if (owned_by_another_instance(path)) return;
  const std::string temp = path + "." + std::to_string(::getpid()) + ".tmp";
  ::unlink(temp.c_str());
  // O_EXCL makes the open fail if the name exists, even as a symbolic link.
  UniqueFd fd(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!fd) return;
  OrderedJson record{{"port", port}, {"token", token}, {"pid", ::getpid()}};
  const std::string text = dump_json(record);
  const bool written =
      ::write(fd.get(), text.data(), text.size()) == static_cast<ssize_t>(text.size());
  ::fchmod(fd.get(), 0600);
  struct stat made {};
  // Renaming keeps device and inode, so the values taken here identify the file under its final
  // name too.
  const bool known = ::fstat(fd.get(), &made) == 0;
  fd.reset();
  if (!written || !known || ::rename(temp.c_str(), path.c_str()) != 0) {
    ::unlink(temp.c_str());
    return;
  }
  path_ = path;
  device_ = made.st_dev;
  inode_ = made.st_ino;
}

RuntimeFile::~RuntimeFile() {
  if (path_.empty()) return;
  // Only the file this instance wrote goes; another may have replaced it.
  struct stat now {};
  if (::lstat(path_.c_str(), &now) == 0 && now.st_dev == device_ && now.st_ino == inode_)
    ::unlink(path_.c_str());
}

}  // namespace corvastel::platform
