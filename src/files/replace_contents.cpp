#include "files/replace_contents.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "files/os_error.h"
#include "platform/os/unique_fd.h"

namespace corvastel::files {
namespace {

// The new file until it has taken the old one's name: removed when dropped.
class PendingFile {
 public:
  explicit PendingFile(std::string path) : path_(std::move(path)) {}
  ~PendingFile() {
    if (!path_.empty()) ::unlink(path_.c_str());
  }
  PendingFile(const PendingFile&) = delete;
  PendingFile& operator=(const PendingFile&) = delete;

  const std::string& path() const { return path_; }
  void placed() { path_.clear(); }

 private:
  std::string path_;
};

int write_all(int fd, std::string_view contents) {
  while (!contents.empty()) {
    const ssize_t n = ::write(fd, contents.data(), contents.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    contents.remove_prefix(static_cast<size_t>(n));
  }
  return 0;
}

Failure failure(int error) { return Failure{os_error_text(error)}; }

}  // namespace

std::optional<Failure> replace_contents(const std::string& os_path, std::string_view contents) {
  struct stat info {};
  if (::lstat(os_path.c_str(), &info) != 0) return failure(errno);
  if (!S_ISREG(info.st_mode)) return failure(EINVAL);
  const size_t slash = os_path.rfind('/');
  if (slash == std::string::npos) return failure(EINVAL);

  // Hidden, so no folder listing shows it while it is written.
  std::string name = os_path.substr(0, slash + 1) + "." + os_path.substr(slash + 1) + ".XXXXXX";
  platform::UniqueFd fd(::mkostemp(name.data(), O_CLOEXEC));
  if (!fd) return failure(errno);
  PendingFile pending(name);
  // An owner or group that cannot be kept would hand the file's permissions
  // to someone else: then nothing is replaced.
  if ((info.st_uid != ::geteuid() || info.st_gid != ::getegid()) &&
      ::fchown(fd.get(), info.st_uid, info.st_gid) != 0)
    return failure(errno);
  if (::fchmod(fd.get(), info.st_mode & 07777) != 0) return failure(errno);
  if (const int error = write_all(fd.get(), contents)) return failure(error);
  if (::fsync(fd.get()) != 0) return failure(errno);
  if (::rename(pending.path().c_str(), os_path.c_str()) != 0) return failure(errno);
  pending.placed();
  // The new name is on disk once the folder is.
  platform::UniqueFd folder(
      ::open(os_path.substr(0, slash + 1).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folder) ::fsync(folder.get());
  return std::nullopt;
}

}  // namespace corvastel::files
