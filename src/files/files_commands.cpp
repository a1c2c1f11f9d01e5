// The folder and file commands: each reads the file system afresh and
// answers a record, a list or an error text.
#include "files/files_commands.h"

#include <sys/stat.h>

#include "files/fs_watch.h"
#include "files/item_operations.h"
#include "files/known_folders.h"
#include "files/launcher_name.h"
#include "files/list_dir.h"
#include "files/path_text.h"
#include "files/transfer.h"
#include "files/virtual_items.h"
#include "platform/os/os_name.h"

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

CommandResult reply_partly(OrderedJson done, const std::optional<Failure>& failure) {
  OrderedJson out = OrderedJson::object();
  out["done"] = std::move(done);
  out["error"] = failure ? OrderedJson(failure->text) : OrderedJson(nullptr);
  return out;
}

CommandResult reply_folder_entries(const std::vector<FolderEntry>& entries) {
  return to_json(entries);
}

}  // namespace

CommandResult get_folders(platform::App&) { return to_json(known_folders()); }

CommandResult list_desktop(platform::App&) {
  const KnownFolders folders = known_folders();
  std::vector<FolderEntry> entries = virtual_desktop_items();
  for (auto& entry : list_dir(folders.desktop, false)) entries.push_back(std::move(entry));
  if (!folders.public_desktop.empty())
    for (auto& entry : list_dir(folders.public_desktop, true)) entries.push_back(std::move(entry));
  return reply_folder_entries(entries);
}

CommandResult list_folder(platform::App&, std::string path) {
  struct stat info {};
  if (names_no_file(path) || ::stat(platform::os_name_from_text(path).c_str(), &info) != 0 ||
      !S_ISDIR(info.st_mode))
    return CommandError{std::string(kNotAFolder)};
  return reply_folder_entries(list_dir(path, false));
}

CommandResult watch_set(platform::App&, FsWatch& watch, std::vector<std::string> paths) {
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
  if (partly) return reply_partly(to_json(report.done), report.failure);
  if (report.failure) return CommandError{report.failure->text};
  return to_json(report.done);
}

CommandResult trash_items(platform::App&, std::vector<std::string> paths, bool partly) {
  auto report = trash_paths_partly(paths);
  if (partly) return reply_partly(OrderedJson(report.done), report.failure);
  if (report.failure) return CommandError{report.failure->text};
  return OrderedJson(nullptr);
}

}  // namespace corvastel::files
