/*
 * Looks for a free name by probing candidates in turn with lstat; nothing is reserved, so the
 * answer holds only for the moment of the check.
 */
#include <sys/stat.h>

#include "files/item_name.h"
#include "files/path_text.h"
#include "files/transfer.h"
#include "platform/os/os_name.h"

namespace corvastel::files {

bool path_taken(const std::string& path) {
  struct stat info {};
  if (names_no_file(path)) return false;
  return ::lstat(platform::os_name_from_text(path).c_str(), &info) == 0;
}

std::string unique_target_path(const std::string& dir, const std::string& name) {
  const std::string first = join_path(dir, name);
  if (!path_taken(first)) return first;
  const auto [stem, extension] = split_stem_extension(name);
  // The plain name counts as the first: with a.txt taken, a (2).txt is tried next.
  for (int i = 2; i <= 9999; ++i) {
    std::string candidate = join_path(dir, stem + " (" + std::to_string(i) + ")" + extension);
    if (!path_taken(candidate)) return candidate;
  }
  return first;
}

}  // namespace corvastel::files
