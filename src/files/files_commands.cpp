// The folder and file commands: each reads the file system afresh and
// answers a record, a list or an error text.
#include "files/files_commands.h"

#include <sys/stat.h>

#include "files/fs_watch.h"
#include "files/given_paths.h"
#include "files/item_operations.h"
#include "files/known_folders.h"
#include "files/launcher_name.h"
#include "files/list_dir.h"
#include "files/partly_json.h"
#include "files/path_text.h"
#include "files/resolved_path.h"
#include "files/transfer.h"
#include "files/virtual_items.h"
#include "platform/os/os_name.h"
#include "platform/runtime/app.h"

namespace corvastel::files {
namespace {

using platform::CommandError;
using platform::CommandResult;
using platform::OrderedJson;

template <class T>
CommandResult reply(Outcome<T> outcome) {
  if (auto* failure = std::get_if<Failure>(&outcome)) return CommandError{failure->text};
  return OrderedJson(std::get<T>(outcome));
}

// Records what `source` now gives the pages, where the application keeps a
// record (a test's may not).
void give(platform::App& app, const std::string& source, std::vector<std::string> paths) {
  if (auto given = try_given_paths(app.states())) given->give(source, std::move(paths));
}

// Answers a listing; the items of one that succeeded are what `source` now
// gives the pages.
CommandResult reply_folder_entries(platform::App& app, const std::string& source,
                                   const Outcome<std::vector<FolderEntry>>& entries) {
  if (const auto* failure = std::get_if<Failure>(&entries)) return CommandError{failure->text};
  const auto& listed = std::get<std::vector<FolderEntry>>(entries);
  std::vector<std::string> paths;
  paths.reserve(listed.size());
  for (const auto& entry : listed) paths.push_back(entry.path);
  give(app, source, std::move(paths));
  return to_json(listed);
}

// Appends a folder's listing; false (with the failure in `into`) when it
// failed, so that a desktop that could not be read never shows as empty.
bool append_listing(Outcome<std::vector<FolderEntry>>& into, const std::string& folder,
                    bool is_public) {
  auto listed = list_dir(folder, is_public);
  if (auto* failure = std::get_if<Failure>(&listed)) {
    into = std::move(*failure);
    return false;
  }
  auto& entries = std::get<std::vector<FolderEntry>>(into);
  for (auto& entry : std::get<std::vector<FolderEntry>>(listed))
    entries.push_back(std::move(entry));
  return true;
}

// A portal's folder that does not lie in its root as the kernel resolves
// both. Without the root, a folder written with ".." is taken as one: no
// page navigates by climbing, so only a planted layout holds such a path.
bool outside_root(const std::string& path, const std::optional<std::string>& root) {
  return root ? !resolves_within(path, *root) : path_climbs(path);
}

}  // namespace

CommandResult get_folders(platform::App& app) {
  const KnownFolders folders = known_folders();
  std::vector<std::string> paths;
  for (const auto* path : {&folders.desktop, &folders.public_desktop, &folders.downloads,
                           &folders.documents, &folders.pictures, &folders.home})
    if (!path->empty()) paths.push_back(*path);
  give(app, "known folders", std::move(paths));
  return to_json(folders);
}

CommandResult list_desktop(platform::App& app) {
  const KnownFolders folders = known_folders();
  Outcome<std::vector<FolderEntry>> entries = virtual_desktop_items();
  if (append_listing(entries, folders.desktop, false) && !folders.public_desktop.empty())
    append_listing(entries, folders.public_desktop, true);
  return reply_folder_entries(app, "desktop", entries);
}

CommandResult list_folder(platform::App& app, std::string path, std::optional<std::string> root) {
  if (outside_root(path, root)) return CommandError{std::string(kOutsideRoot)};
  struct stat info {};
  if (names_no_file(path) || ::stat(platform::os_name_from_text(path).c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return CommandError{std::string(kNotAFolder)};
  return reply_folder_entries(app, "folder " + path, list_dir(path, false));
}

CommandResult watch_set(platform::App&, FsWatch& watch, std::vector<std::string> paths,
                        std::optional<std::string> root) {
  // Nothing outside the portal's root is watched: its changes would tell the
  // page what goes on there.
  std::erase_if(paths, [&](const std::string& path) { return outside_root(path, root); });
  // A folder a portal shows that is not there yet is watched once it is.
  watch.expect_folders(paths);
  return OrderedJson(nullptr);
}

CommandResult rename_item(platform::App&, std::string path, std::string new_name) {
  return reply(rename_path(path, new_name));
}

CommandResult rename_launcher(platform::App&, std::string path, std::string name) {
  return reply(set_launcher_name(path, name));
}

CommandResult create_folder(platform::App&, std::string dir, std::string name) {
  return reply(make_folder(dir, name));
}

CommandResult move_items(platform::App&, std::vector<std::string> paths, std::string dest_dir,
                         std::optional<std::vector<std::string>> exact_name, bool partly) {
  auto report = move_paths_partly(paths, dest_dir, exact_name.value_or(std::vector<std::string>{}));
  if (partly) return partly_json(to_json(report.done), report.failure);
  if (report.failure) return CommandError{report.failure->text};
  return to_json(report.done);
}

CommandResult trash_items(platform::App&, std::vector<std::string> paths, bool partly) {
  auto report = trash_paths_partly(paths);
  if (partly) return partly_json(OrderedJson(report.done), report.failure);
  if (report.failure) return CommandError{report.failure->text};
  return OrderedJson(nullptr);
}

}  // namespace corvastel::files
