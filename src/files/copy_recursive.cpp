#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <set>
#include <utility>

#include "files/dir_handle.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/rename_no_replace.h"
#include "files/transfer.h"
#include "platform/os/os_name.h"
#include "platform/os/unique_fd.h"

namespace corvastel::files {
namespace {

using platform::UniqueFd;
using FolderId = std::pair<dev_t, ino_t>;

Failure os_failure(int code) { return Failure{os_error_text(code)}; }

// Copies the bytes of `in` to `out`, in the kernel where it can, and never
// more than `size` bytes: a source that gives more than it said it held when
// the copy began (a pseudo-file of /proc or /sys, which says 0 and may never
// end) stops the copy with EFBIG instead of filling the disk.
int copy_contents(int in, int out, off_t size) {
  const uint64_t limit = size > 0 ? static_cast<uint64_t>(size) : 0;
  uint64_t copied = 0;
  bool kernel_copy = true;
  for (;;) {
    if (kernel_copy) {
      // One byte past the limit is asked for, to tell an end from more.
      const size_t chunk =
          static_cast<size_t>(std::min<uint64_t>(limit - copied + 1, uint64_t{1} << 30));
      const ssize_t n = ::copy_file_range(in, nullptr, out, nullptr, chunk, 0);
      if (n > 0) {
        copied += static_cast<uint64_t>(n);
        if (copied > limit) return EFBIG;
        continue;
      }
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
    // Checked before anything of it is written.
    copied += static_cast<uint64_t>(n);
    if (copied > limit) return EFBIG;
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

// Copies the contents and gives the copy the source's mode and times;
// answers 0 or errno.
int write_copy(int in, int out, const struct stat& info) {
  if (const int error = copy_contents(in, out, info.st_size)) return error;
  ::fchmod(out, info.st_mode & 07777);
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ::futimens(out, times);
  return 0;
}

// The copy as a file without a name in `folder`, which a copy that breaks off
// (a full disk, the program ended or killed) leaves nowhere; it takes the
// target's name only once whole, never over an existing item. Answers 0 or
// errno, or nothing where the file system makes no such files or cannot name
// one (then nothing was made, and the caller copies another way).
std::optional<int> copy_unnamed(int in, const struct stat& info, const std::string& folder,
                                const std::string& target) {
  UniqueFd out(::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
  if (!out) return std::nullopt;
  if (const int error = write_copy(in, out.get(), info)) return error;
  const std::string self = "/proc/self/fd/" + std::to_string(out.get());
  if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, target.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
  if (errno == EEXIST || errno == ENOSPC || errno == EDQUOT || errno == EIO) return errno;
  return std::nullopt;  // no links on this file system
}

// A new hidden file in `folder` to copy into, and its path; nothing (with
// the error) when none can be made.
std::pair<UniqueFd, std::string> partial_file(const std::string& folder) {
  for (unsigned attempt = 0;; ++attempt) {
    const std::string path = join_path(
        folder, ".corvastel-copy-" + std::to_string(::getpid()) + "-" + std::to_string(attempt));
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
    if (fd || errno != EEXIST || attempt == 100) return {std::move(fd), path};
  }
}

// Where files without a name cannot be made: the bytes go to a hidden file
// that takes the target's name only once it is whole, so a copy that fails
// leaves no part of a file under the item's name (a killed one leaves the
// hidden file).
int copy_through_hidden_file(int in, const struct stat& info, const std::string& folder,
                             const std::string& target) {
  if (::lseek(in, 0, SEEK_SET) != 0) return errno;
  auto [out, partial] = partial_file(folder);
  if (!out) return errno;
  int error = write_copy(in, out.get(), info);
  if (error == 0 && ::close(out.release()) != 0) error = errno;
  if (error == 0) error = rename_no_replace(partial, target);
  if (error != 0) ::unlink(partial.c_str());
  return error;
}

// Copies one regular file's contents to a new file; an existing target is an
// error, never overwritten. Keeps the mode and the times. A copy that breaks
// off never leaves part of a file under the item's name, which would pass
// for the whole one.
std::optional<Failure> copy_file(const std::string& source, const std::string& target) {
  UniqueFd in(::open(source.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY));
  if (!in) return os_failure(errno);
  struct stat info {};
  if (::fstat(in.get(), &info) != 0) return os_failure(errno);
  // Changed into something else since it was looked at.
  if (!S_ISREG(info.st_mode)) return os_failure(EINVAL);
  const auto parent = parent_path(target);
  if (!parent) return os_failure(EINVAL);
  const std::string folder = parent->empty() ? "." : *parent;
  auto error = copy_unnamed(in.get(), info, folder, target);
  if (!error) error = copy_through_hidden_file(in.get(), info, folder, target);
  if (*error != 0) return os_failure(*error);
  return std::nullopt;
}

// A symbolic link is copied as a link to the same place, as the desktop's
// file managers copy it: following it would copy what it leads to, which
// may be anything (a device, a file without end, a whole other tree).
std::optional<Failure> copy_link(const std::string& source, const std::string& target,
                                 const struct stat& info) {
  std::string leads_to(static_cast<size_t>(info.st_size > 0 ? info.st_size : PATH_MAX) + 1, '\0');
  const ssize_t n = ::readlink(source.c_str(), leads_to.data(), leads_to.size());
  if (n < 0) return os_failure(errno);
  // Changed since it was looked at: longer than it said.
  if (static_cast<size_t>(n) == leads_to.size()) return os_failure(EINVAL);
  leads_to.resize(static_cast<size_t>(n));
  if (::symlink(leads_to.c_str(), target.c_str()) != 0) return os_failure(errno);
  const timespec times[2] = {info.st_atim, info.st_mtim};
  ::utimensat(AT_FDCWD, target.c_str(), times, AT_SYMLINK_NOFOLLOW);
  return std::nullopt;
}

class TreeCopy {
 public:
  std::optional<Failure> copy(const std::string& source, const std::string& target) {
    struct stat info {};
    if (::lstat(source.c_str(), &info) != 0) return os_failure(errno);
    if (S_ISLNK(info.st_mode)) return copy_link(source, target, info);
    if (S_ISREG(info.st_mode)) return copy_file(source, target);
    // A device, a pipe or a socket has no contents to copy, only a stream
    // without end or a door to something else.
    if (!S_ISDIR(info.st_mode)) return os_failure(EINVAL);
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
