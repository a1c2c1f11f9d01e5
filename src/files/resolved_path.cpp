#include "files/resolved_path.h"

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

bool resolves_within(const std::string& path, const std::string& root) {
  if (names_no_file(path) || names_no_file(root)) return false;
  const auto inner = resolved_path(platform::os_name_from_text(path));
  const auto outer = resolved_path(platform::os_name_from_text(root));
  return inner && outer && path_within(*inner, *outer);
}

}  // namespace corvastel::files
