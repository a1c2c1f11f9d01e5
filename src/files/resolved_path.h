#pragma once
// Where a path leads as the kernel resolves it: every link followed, and a
// ".." taken from where the link before it leads, not cut off as text. The
// one rule by which the commands tell whether two paths are the same item or
// one lies inside another.
#include <optional>
#include <string>

namespace corvastel::files {

// The resolved form of `os_path` (file-system bytes); nothing when it leads
// nowhere (a missing item, a link to nothing, no permission to look).
std::optional<std::string> resolved_path(const std::string& os_path);

// Whether the page path `path` leads to `root` or to something inside it,
// both resolved; false when either leads nowhere.
bool resolves_within(const std::string& path, const std::string& root);

}  // namespace corvastel::files
