#pragma once
// The folder and file commands, as the dispatcher calls them once their
// arguments are read.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "files/fs_watch_fwd.h"
#include "platform/runtime/invocation.h"

namespace corvastel::platform {
class App;
}

namespace corvastel::files {

platform::CommandResult get_folders(platform::App& app);
platform::CommandResult list_desktop(platform::App& app);
// "outside-root": a portal's folder that does not lie in its root as the
// kernel resolves both (written with "..", or through a link that leads
// out) is never listed.
inline constexpr std::string_view kOutsideRoot = "outside-root";

// With a `root` (the portal's), only a folder that resolves inside it is
// listed or watched; without one, no folder written with "..".
platform::CommandResult list_folder(platform::App& app, std::string path,
                                    std::optional<std::string> root);
platform::CommandResult watch_set(platform::App& app, FsWatch& watch,
                                  std::vector<std::string> paths, std::optional<std::string> root);
platform::CommandResult rename_item(platform::App& app, std::string path, std::string new_name);
// A launcher keeps its file and shows the new name (see launcher_name.h).
platform::CommandResult rename_launcher(platform::App& app, std::string path, std::string name);
platform::CommandResult create_folder(platform::App& app, std::string dir, std::string name);
// move_items and trash_items stop at the first item that fails. With
// `partly` they answer { done, error }: what was done before (the moved
// records; the trashed paths) and the failure's text, or null; so a page can
// send many items at once and still know each one's outcome. Without it they
// answer the moved records (null for the Trash), or the failure alone.
platform::CommandResult move_items(platform::App& app, std::vector<std::string> paths,
                                   std::string dest_dir,
                                   std::optional<std::vector<std::string>> exact_name,
                                   bool partly = false);
platform::CommandResult trash_items(platform::App& app, std::vector<std::string> paths,
                                    bool partly = false);

}  // namespace corvastel::files
