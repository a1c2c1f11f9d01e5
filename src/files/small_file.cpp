#include "files/small_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/unique_fd.h"

namespace corvastel::files {

bool shortage_error(int error) {
  return error == EMFILE || error == ENFILE || error == ENOMEM || error == EIO;
}

SmallFile read_small_file(int folder, const char* name) {
  // A file that cannot be read for its own reasons (its permissions, a link
  // that leads nowhere) is no such file; a shortage is said.
  const auto failed = [](int error) {
    return SmallFile{std::nullopt, shortage_error(error) ? error : 0};
  };
  platform::UniqueFd fd(::openat(folder, name, O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
  if (!fd) return failed(errno);
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) return failed(errno);
  if (!S_ISREG(info.st_mode)) return {};
  std::string contents(kMaxSmallFile, '\0');
  size_t used = 0;
  while (used < contents.size()) {
    const ssize_t n = ::read(fd.get(), contents.data() + used, contents.size() - used);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return failed(errno);
    if (n == 0) break;
    used += static_cast<size_t>(n);
  }
  contents.resize(used);
  return {std::move(contents), 0};
}

}  // namespace corvastel::files
