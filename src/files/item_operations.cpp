#include "files/item_operations.h"

#include <stdio.h>
#include <sys/stat.h>

#include <cerrno>

#include "files/item_name.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/rename_no_replace.h"
#include "files/transfer.h"
#include "platform/desktop/trash.h"
#include "platform/os/os_name.h"
#include "platform/os/unicode_case.h"

namespace corvastel::files {
namespace {

bool same_file(const std::string& a, const std::string& b) {
  struct stat sa {
  }, sb{};
  return ::lstat(a.c_str(), &sa) == 0 && ::lstat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

}  // namespace

Outcome<std::string> rename_path(const std::string& path, const std::string& new_name) {
  if (!valid_item_name(new_name)) return Failure{std::string(kInvalidName)};
  const auto parent = parent_path(path);
  if (!parent) return Failure{std::string(kNoParent)};
  if (names_no_file(path)) return Failure{os_error_text(EINVAL)};
  const std::string target = join_path(*parent, trim_item_name(new_name));
  if (same_path(target, path)) return path;

  const std::string os_path = platform::os_name_from_text(path);
  const std::string os_target = platform::os_name_from_text(target);
  if (path_taken(target)) {
    // Only a new letter case of the item's own name may go ahead, and only
    // where the file system finds the item itself under it; on a file
    // system that tells the cases apart, that name is another item.
    const bool case_only = platform::unicode_lower(target) == platform::unicode_lower(path);
    if (!case_only || !same_file(os_path, os_target)) return Failure{std::string(kExists)};
    // The name leads to the item itself, so nothing can be replaced.
    if (::rename(os_path.c_str(), os_target.c_str()) != 0) return Failure{os_error_text(errno)};
    return target;
  }
  if (const int error = rename_no_replace(os_path, os_target)) return Failure{os_error_text(error)};
  return target;
}

Outcome<std::string> make_folder(const std::string& dir, const std::string& name) {
  if (!valid_item_name(name)) return Failure{std::string(kInvalidName)};
  if (names_no_file(dir)) return Failure{os_error_text(EINVAL)};
  const std::string target = unique_target_path(dir, trim_item_name(name));
  if (::mkdir(platform::os_name_from_text(target).c_str(), 0777) != 0)
    return Failure{os_error_text(errno)};
  return target;
}

std::optional<Failure> trash_paths(const std::vector<std::string>& paths) {
  std::vector<std::string> kept;
  for (const auto& path : paths) {
    if (path.starts_with("::")) continue;
    if (names_no_file(path))
      return Failure{"Error during a `trash` operation: " + os_error_text(EINVAL)};
    kept.push_back(platform::os_name_from_text(path));
  }
  if (auto error = platform::move_to_trash(kept))
    return Failure{"Error during a `trash` operation: " + *error};
  return std::nullopt;
}

}  // namespace corvastel::files
