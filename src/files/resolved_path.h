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

// Where `os_path` will lead once it is made: the resolved form of its
// longest existing prefix, with the components after it added as they stand.
// Nothing when one of those is "." or "..", or names a link to nothing, or
// the prefix cannot be resolved for another reason than not being there.
std::optional<std::string> resolved_as_made(const std::string& os_path);

// Whether the page path `path` leads to `root` or to something inside it,
// both resolved as they will be once made (a portal's folder may be made
// after it is asked for); false when either cannot be resolved.
bool resolves_within(const std::string& path, const std::string& root);

}  // namespace corvastel::files
