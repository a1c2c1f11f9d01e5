#pragma once
// Paths as pages write them ("/"-separated text), taken apart and compared
// component by component: repeated and trailing separators and "." make no
// difference, letter case does.
#include <optional>
#include <string>
#include <string_view>

namespace corvastel::files {

// `dir` and `name` with one separator between them ("" gives `name`).
std::string join_path(std::string_view dir, std::string_view name);

// The folder that holds the path's last component, without a trailing
// separator; "" for a bare name; nothing for "", "/" and the like.
std::optional<std::string> parent_path(std::string_view path);

// The path's last component; nothing when there is none or it is "..".
std::optional<std::string> file_name(std::string_view path);

// The same path, component by component.
bool same_path(std::string_view a, std::string_view b);

// `path` is `folder` or lies inside it, component by component.
bool path_within(std::string_view path, std::string_view folder);

// The path has a ".." component: as written it climbs out of where it
// seems to lie.
bool path_climbs(std::string_view path);

// Paths that name no file here, refused before anything is touched, never
// completed or cut: one that is not absolute (the file system would take it
// from the host's working folder, which no page means; "::" items are among
// them), and one holding a NUL byte (the file system would read only the part
// before it, another path).
inline bool names_no_file(std::string_view path) {
  return !path.starts_with('/') || path.find('\0') != path.npos;
}

// One text per path that same_path counts as equal.
std::string path_key(std::string_view path);

}  // namespace corvastel::files
