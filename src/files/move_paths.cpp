#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <memory>

#include "files/item_name.h"
#include "files/os_error.h"
#include "files/path_text.h"
#include "files/rename_no_replace.h"
#include "files/resolved_path.h"
#include "files/transfer.h"
#include "platform/os/os_name.h"

namespace corvastel::files {
namespace {

// The file system's own form of a path (file-system bytes), links resolved;
// the path unchanged when that fails.
std::string canonical(const std::string& path) { return resolved_path(path).value_or(path); }

// The item itself in its folder's canonical form: a link stays the link.
// The path is absolute, so it has a folder.
std::string canonical_item(const std::string& path, const std::string& name) {
  return join_path(canonical(parent_path(path).value_or("/")), platform::os_name_from_text(name));
}

// The target for source i: the caller's exact name when it is a valid name
// and free, else a collision-free one.
std::string target_for(size_t i, const std::string& name, const std::string& dest_dir,
                       const std::vector<std::string>& exact_names) {
  if (i < exact_names.size()) {
    if (const auto exact = exact_item_name(exact_names[i])) {
      std::string candidate = join_path(dest_dir, *exact);
      if (!path_taken(candidate)) return candidate;
    }
  }
  return unique_target_path(dest_dir, name);
}

}  // namespace

platform::OrderedJson to_json(const std::vector<MovedItem>& items) {
  platform::OrderedJson out = platform::OrderedJson::array();
  for (const auto& item : items) {
    platform::OrderedJson record = platform::OrderedJson::object();
    record["from"] = item.from;
    record["to"] = item.to;
    record["copied"] = item.copied;
    out.push_back(std::move(record));
  }
  return out;
}

Partial<MovedItem> move_paths_partly(const std::vector<std::string>& paths,
                                     const std::string& dest_dir,
                                     const std::vector<std::string>& exact_names) {
  Partial<MovedItem> report;
  auto fail = [&report](std::string text) {
    report.failure = Failure{std::move(text)};
    return std::move(report);
  };
  const std::string os_dest = platform::os_name_from_text(dest_dir);
  struct stat dest_info {};
  if (names_no_file(dest_dir) || ::stat(os_dest.c_str(), &dest_info) != 0 ||
      !S_ISDIR(dest_info.st_mode))
    return fail(std::string(kNotAFolder));
  const std::string canonical_dest = canonical(os_dest);

  for (size_t i = 0; i < paths.size(); ++i) {
    const std::string& source = paths[i];
    const auto name = file_name(source);
    if (!name) continue;
    // A shell item is no file: its move fails as a missing item's does.
    if (source.starts_with("::")) return fail(os_error_text(ENOENT));
    if (names_no_file(source)) return fail(os_error_text(EINVAL));
    const std::string os_source = platform::os_name_from_text(source);

    // Already in the folder: nothing to do.
    const auto item_parent = parent_path(canonical_item(os_source, *name));
    if (item_parent && same_path(*item_parent, canonical_dest)) continue;
    // A folder never goes into itself or one of its subfolders.
    struct stat info {};
    if (::stat(os_source.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
        path_within(canonical_dest, canonical(os_source)))
      continue;

    const std::string target = target_for(i, *name, dest_dir, exact_names);
    // Every numbered name is taken: the item must not land on another.
    if (path_taken(target)) return fail(os_error_text(EEXIST));

    // The device of the item itself (a link is moved as a link) against
    // that of the folder; an item that cannot be examined is left to the
    // rename, which answers why.
    struct stat own {};
    bool same_device = ::lstat(os_source.c_str(), &own) != 0 || own.st_dev == dest_info.st_dev;
    if (same_device) {
      const int error = rename_no_replace(os_source, platform::os_name_from_text(target));
      // One device reached through two mounts cannot rename across them:
      // that is a move onto another volume after all.
      if (error == EXDEV) {
        same_device = false;
      } else if (error != 0) {
        return fail(os_error_text(error));
      }
    }
    if (!same_device) {
      if (auto failure = copy_recursive(source, target)) return fail(std::move(failure->text));
    }
    report.done.push_back(MovedItem{source, target, !same_device});
  }
  return report;
}

Outcome<std::vector<MovedItem>> move_paths(const std::vector<std::string>& paths,
                                           const std::string& dest_dir,
                                           const std::vector<std::string>& exact_names) {
  return whole(move_paths_partly(paths, dest_dir, exact_names));
}

}  // namespace corvastel::files
