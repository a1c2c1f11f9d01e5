/*
 * Holds a downloaded update in a temporary file in the executable's own folder, so the last step
 * is a rename within one directory. A caller goes from beside() through write() and finish() to
 * install_over(), each step reporting failure as a text. Whatever path is taken, the destructor
 * closes a descriptor still open and unlinks a file not yet installed. Files left by a process
 * that never reached its destructor are found again by their name pattern.
 */
#include "platform/updater/package_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <memory>
#include <vector>

#include "platform/os/os_error.h"

namespace corvastel::platform {
namespace {

// The name of a package file before mkstemp fills in its last six characters.
constexpr std::string_view kPackagePrefix = ".corvastel-update-";
// Shared by the template and the cleanup's length test, so both agree on a name of 18 + 6 = 24
// characters.
constexpr size_t kUniquePart = 6;

struct DirCloser {
  void operator()(DIR* dir) const noexcept { ::closedir(dir); }
};

}  // namespace

void remove_unfinished_packages(const std::filesystem::path& executable) {
  const std::unique_ptr<DIR, DirCloser> folder(::opendir(executable.parent_path().c_str()));
  if (!folder) return;
  const int fd = ::dirfd(folder.get());
  while (const dirent* entry = ::readdir(folder.get())) {
    const std::string_view name(entry->d_name);
    if (!name.starts_with(kPackagePrefix) || name.size() != kPackagePrefix.size() + kUniquePart)
      continue;
    // A symbolic link is judged as itself, so it fails the regular-file test and is left in place.
    struct stat info {};
    if (::fstatat(fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        info.st_uid == ::geteuid())
      ::unlinkat(fd, entry->d_name, 0);
  }
}

std::optional<std::string> replace_problem(const std::filesystem::path& executable) {
  const auto folder = executable.parent_path();
  // A rename needs write and search rights on the folder; the executable's own write permission is
  // asked for as well.
  if (::access(folder.c_str(), W_OK | X_OK) != 0 || ::access(executable.c_str(), W_OK) != 0) {
    return "the executable " + executable.string() +
           " is not the user's to replace (installed by the system's packages?)";
  }
  return std::nullopt;
}

std::variant<PackageFile, std::string> PackageFile::beside(
    const std::filesystem::path& executable) {
  const std::string pattern =
      (executable.parent_path() / (std::string(kPackagePrefix) + std::string(kUniquePart, 'X')))
          .string();
  // mkostemp overwrites the X's in its argument, so it needs a mutable, NUL-terminated copy.
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  // mkstemp makes the file with mode 0600 and refuses an existing name.
  const int fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0) return "the update cannot be written: " + os_error_text(errno);
  return PackageFile(std::filesystem::path(name.data()), fd);
}

PackageFile::PackageFile(PackageFile&& other) noexcept
    : path_(std::move(other.path_)), fd_(other.fd_), installed_(other.installed_) {
  other.fd_ = -1;
  other.installed_ = true;  // the moved-from object owns no file any more
}

PackageFile::~PackageFile() {
  if (fd_ >= 0) ::close(fd_);
  if (!installed_) ::unlink(path_.c_str());
}

std::optional<std::string> PackageFile::write(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd_, bytes.data(), bytes.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return "the update cannot be written: " + os_error_text(errno);
    }
    // write() may take fewer bytes than offered: of 10 with 4 taken, the loop goes round again for
    // the other 6.
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return std::nullopt;
}

std::optional<std::string> PackageFile::finish() {
  if (::fsync(fd_) != 0) return "the update cannot be written: " + os_error_text(errno);
  // fd_ is cleared before the close, so the destructor cannot close the same number again even
  // when close() reports an error.
  const int fd = fd_;
  fd_ = -1;
  if (::close(fd) != 0) return "the update cannot be written: " + os_error_text(errno);
  return std::nullopt;
}

std::optional<std::string> PackageFile::install_over(const std::filesystem::path& executable) {
  // The mode is set before the rename, so the executable's name never leads to a file that cannot
  // be run.
  if (::chmod(path_.c_str(), 0755) != 0)
    return "the update cannot be made executable: " + os_error_text(errno);
  if (::rename(path_.c_str(), executable.c_str()) != 0)
    return "the update cannot replace the executable: " + os_error_text(errno);
  // From here path_ names nothing of this object's, and the destructor must not unlink it.
  installed_ = true;
  return std::nullopt;
}

}  // namespace corvastel::platform
