#include "store/json_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/os/os_name.h"
#include "platform/os/unique_fd.h"
#include "platform/runtime/json_read.h"

namespace corvastel::store {

std::optional<platform::Json> parse_document(std::string_view text) {
  // The parser would skip a byte-order mark silently; a document file has none.
  if (text.starts_with("\xEF\xBB\xBF")) return std::nullopt;
  if (!platform::is_valid_utf8(text)) return std::nullopt;
  // Strict parsing: trailing white space is allowed, anything else is not. A
  // value nested deeper than any page writes counts as damaged too.
  return platform::read_json(text).value;
}

std::optional<platform::Json> read_json_file(const std::filesystem::path& path) {
  // Opening a pipe without O_NONBLOCK would wait for a writer; the kind is
  // checked on the open file, so nothing can swap it in between.
  platform::UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
  if (!fd) return std::nullopt;
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uintmax_t>(info.st_size) > kMaxDocumentFileBytes)
    return std::nullopt;
  std::string text;
  text.reserve(static_cast<size_t>(info.st_size));
  char buffer[1 << 16];
  for (;;) {
    const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return std::nullopt;
    if (got == 0) break;
    // A file that grows while it is read still stops at the bound.
    if (text.size() + static_cast<size_t>(got) > kMaxDocumentFileBytes) return std::nullopt;
    text.append(buffer, static_cast<size_t>(got));
  }
  return parse_document(text);
}

bool write_whole_file(const std::filesystem::path& path, std::string_view bytes) {
  platform::UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
  if (!fd) return false;
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd.get(), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(written));
  }
  return ::close(fd.release()) == 0;
}

}  // namespace corvastel::store
