#include "files/item_operations.h"

#include <dirent.h>
#include <stdio.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>
#include <utility>

#include "files/dir_handle.h"
#include "files/item_name.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/rename_no_replace.h"
#include "files/resolved_path.h"
#include "files/transfer.h"
#include "files/trash_can.h"
#include "platform/os/os_name.h"
#include "platform/os/unicode_case.h"

namespace corvastel::files {
namespace {

constexpr std::string_view kTrashError = "Error during a `trash` operation: ";

// The names of the folder's entries (file-system bytes) that equal `name`
// when letter case is ignored, `name` itself among them where it is one.
std::vector<std::string> entries_like(const std::string& os_folder, const std::string& os_name) {
  std::vector<std::string> found;
  DirHandle dir(::opendir(os_folder.c_str()));
  if (!dir) return found;
  const std::string wanted = platform::unicode_lower(platform::text_from_os_name(os_name));
  while (const dirent* entry = ::readdir(dir.get())) {
    if (platform::unicode_lower(platform::text_from_os_name(entry->d_name)) == wanted)
      found.emplace_back(entry->d_name);
  }
  return found;
}

// A new letter case of the item's own name, where that name is taken. A
// file system that tells letter cases apart lists an entry of that very
// name: another item, or another name of the same file, which a rename would
// leave as it is. One that ignores letter case lists only the item's own
// name, and may give each spelling an inode number of its own. The answer
// is the new path only once the folder lists the item under it.
Outcome<std::string> rename_letter_case(const std::string& path, const std::string& target) {
  const std::string os_folder = platform::os_name_from_text(*parent_path(path));
  const std::string own = platform::os_name_from_text(*file_name(path));
  const std::string wanted = platform::os_name_from_text(*file_name(target));
  const auto before = entries_like(os_folder, wanted);
  if (before.size() != 1 || before.front() != own) return Failure{std::string(kExists)};
  // The name leads to the item itself, so nothing can be replaced.
  if (::rename(platform::os_name_from_text(path).c_str(),
               platform::os_name_from_text(target).c_str()) != 0)
    return Failure{os_error_text(errno)};
  // Some file systems answer success and keep the old spelling.
  const auto after = entries_like(os_folder, wanted);
  if (after.size() != 1 || after.front() != wanted) return Failure{os_error_text(EOPNOTSUPP)};
  return target;
}

// The item as the kernel finds it, as for every other command: its folder
// resolved by the file system (links followed, ".." taken from where a link
// leads), its own name kept, so a link is trashed as the link. A path whose
// last component is "." or ".." names no item to trash.
Outcome<std::string> resolved_item(const std::string& path) {
  const auto folder = parent_path(path);
  const auto name = file_name(path);
  if (names_no_file(path) || !folder || !name) return Failure{os_error_text(EINVAL)};
  const auto real = resolved_path(platform::os_name_from_text(*folder));
  if (!real) return Failure{os_error_text(errno)};
  return join_path(*real, platform::os_name_from_text(*name));
}

}  // namespace

Outcome<std::string> rename_path(const std::string& path, const std::string& new_name) {
  const auto name = checked_item_name(new_name);
  if (!name) return Failure{std::string(kInvalidName)};
  const auto parent = parent_path(path);
  if (!parent) return Failure{std::string(kNoParent)};
  if (names_no_file(path)) return Failure{os_error_text(EINVAL)};
  const std::string target = join_path(*parent, *name);
  if (same_path(target, path)) return path;

  if (path_taken(target)) {
    // Only a new letter case of the item's own name may go ahead.
    if (platform::unicode_lower(target) != platform::unicode_lower(path) || !file_name(path))
      return Failure{std::string(kExists)};
    return rename_letter_case(path, target);
  }
  if (const int error =
          rename_no_replace(platform::os_name_from_text(path), platform::os_name_from_text(target)))
    return Failure{os_error_text(error)};
  return target;
}

Outcome<std::string> make_folder(const std::string& dir, const std::string& name) {
  const auto checked = checked_item_name(name);
  if (!checked) return Failure{std::string(kInvalidName)};
  if (names_no_file(dir)) return Failure{os_error_text(EINVAL)};
  const std::string target = unique_target_path(dir, *checked);
  if (::mkdir(platform::os_name_from_text(target).c_str(), 0777) != 0)
    return Failure{os_error_text(errno)};
  return target;
}

Partial<std::string> trash_paths_partly(const std::vector<std::string>& paths) {
  Partial<std::string> report;
  std::vector<std::pair<std::string, std::string>> kept;  // as given, as found
  for (const auto& path : paths) {
    if (path.starts_with("::")) continue;
    auto item = resolved_item(path);
    if (const auto* failure = std::get_if<Failure>(&item)) {
      report.failure = Failure{std::string(kTrashError) + failure->text};
      return report;
    }
    kept.emplace_back(path, std::move(std::get<std::string>(item)));
  }
  for (auto& [given, item] : kept) {
    if (auto error = trash_item(item)) {
      report.failure = Failure{std::string(kTrashError) + *error};
      return report;
    }
    report.done.push_back(std::move(given));
  }
  return report;
}

std::optional<Failure> trash_paths(const std::vector<std::string>& paths) {
  return trash_paths_partly(paths).failure;
}

}  // namespace corvastel::files
