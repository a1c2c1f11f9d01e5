#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "files/dir_handle.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/transfer.h"
#include "platform/os/os_name.h"
#include "platform/os/unique_fd.h"

namespace corvastel::files {
namespace {

using platform::UniqueFd;
using FolderId = std::pair<dev_t, ino_t>;

Failure os_failure(int code) { return Failure{os_error_text(code)}; }

// Copies the bytes of `in` to `out`, in the kernel where it can.
int copy_contents(int in, int out) {
  bool kernel_copy = true;
  for (;;) {
    if (kernel_copy) {
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, size_t{1} << 30, 0);
      if (n > 0) continue;
      if (n == 0) return 0;
      if (errno == EINTR) continue;
      if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) return errno;
      kernel_copy = false;
    }
    char buffer[1 << 16];
    const ssize_t n = ::read(in, buffer, sizeof buffer);
    if (n == 0) return 0;
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    for (ssize_t done = 0; done < n;) {
      const ssize_t w = ::write(out, buffer + done, static_cast<size_t>(n - done));
      if (w < 0) {
        if (errno == EINTR) continue;
        return errno;
      }
      done += w;
    }
  }
}

// Copies one file's contents (links followed) to a new file; an existing
// target is an error, never overwritten. Keeps the mode and the times.
std::optional<Failure> copy_file(const std::string& source, const std::string& target) {
  UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
  if (!in) return os_failure(errno);
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) return os_failure(errno);
  // A pipe or a device has no contents to copy, only a stream without end.
  if (!S_ISREG(info.st_mode)) return os_failure(EINVAL);
  UniqueFd out(::open(target.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (!out) return os_failure(errno);
  if (const int error = copy_contents(in.get(), out.get())) return os_failure(error);
  ::fchmod(out.get(), info.st_mode & 07777);
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ::futimens(out.get(), times);
  return std::nullopt;
}

class TreeCopy {
 public:
  std::optional<Failure> copy(const std::string& source, const std::string& target) {
    struct stat info {};
    if (::stat(source.c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
      return copy_file(source, target);
    const FolderId id{info.st_dev, info.st_ino};
    // A folder we are already inside (a link cycle), or one this copy made
    // (a target inside its own source): going in would never end.
    if (entered_.contains(id) || made_.contains(id)) return std::nullopt;

    std::error_code error;
    std::filesystem::create_directories(target, error);
    if (error) return os_failure(error.value());
    struct stat made {};
    if (::stat(target.c_str(), &made) != 0) return os_failure(errno);
    if (!S_ISDIR(made.st_mode)) return os_failure(ENOTDIR);
    made_.insert({made.st_dev, made.st_ino});

    DirHandle dir(::opendir(source.c_str()));
    if (!dir) return os_failure(errno);
    entered_.insert(id);
    for (;;) {
      errno = 0;
      const dirent* entry = ::readdir(dir.get());
      if (!entry) {
        if (errno != 0) return os_failure(errno);
        break;
      }
      const std::string_view name = entry->d_name;
      if (name == "." || name == "..") continue;
      if (auto failure = copy(join_path(source, name), join_path(target, name))) return failure;
    }
    entered_.erase(id);
    return std::nullopt;
  }

 private:
  std::set<FolderId> entered_;
  std::set<FolderId> made_;
};

}  // namespace

std::optional<Failure> copy_recursive(const std::string& source, const std::string& target) {
  if (names_no_file(source) || names_no_file(target)) return os_failure(EINVAL);
  return TreeCopy().copy(platform::os_name_from_text(source), platform::os_name_from_text(target));
}

}  // namespace corvastel::files
