/*
 * Turns paths into the form the kernel gives them, so that two can be compared as text.
 * resolves_within sends both sides through resolved_as_made, which retries resolved_path on ever
 * shorter prefixes until one exists, then puts the removed components back. Nothing is created on
 * the way.
 */
#include "files/resolved_path.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

#include "files/path_text.h"
#include "platform/os/os_name.h"

namespace corvastel::files {

std::optional<std::string> resolved_path(const std::string& os_path) {
  const std::unique_ptr<char, decltype(&std::free)> resolved(::realpath(os_path.c_str(), nullptr),
                                                             &std::free);
  if (!resolved) return std::nullopt;
  return std::string(resolved.get());
}

std::optional<std::string> resolved_as_made(const std::string& os_path) {
  std::string prefix = os_path;
  std::string tail;
  // With /a a link to /x and no b in it, /a/b/c fails, then /a/b, then /a gives /x; the tail b/c
  // makes it /x/b/c.
  while (true) {
    while (prefix.size() > 1 && prefix.ends_with('/')) prefix.pop_back();
    if (auto resolved = resolved_path(prefix)) {
      if (tail.empty()) return resolved;
      if (!resolved->ends_with('/')) *resolved += '/';
      return *resolved + tail;
    }
    // errno still holds realpath's error here and must be tested before lstat can overwrite it.
    struct stat info {};
    // Only a prefix that is not there at all is left for later; a link to
    // nothing would lead wherever it points once that is made.
    if (errno != ENOENT || ::lstat(prefix.c_str(), &info) == 0) return std::nullopt;
    const auto slash = prefix.rfind('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string name = prefix.substr(slash + 1);
    if (name.empty() || name == "." || name == "..") return std::nullopt;
    tail = tail.empty() ? name : name + '/' + tail;
    // Keeps the slash when the parent is the root, since an empty prefix would not resolve.
    prefix.resize(slash == 0 ? 1 : slash);
  }
}

bool resolves_within(const std::string& path, const std::string& root) {
  if (names_no_file(path) || names_no_file(root)) return false;
  const auto inner = resolved_as_made(platform::os_name_from_text(path));
  const auto outer = resolved_as_made(platform::os_name_from_text(root));
  return inner && outer && path_within(*inner, *outer);
}

}  // namespace corvastel::files
