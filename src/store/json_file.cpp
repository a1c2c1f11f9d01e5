#include "store/json_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <iterator>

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
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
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
