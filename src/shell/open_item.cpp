// Opening an item with its default application, or showing its properties.
#include "shell/open_item.h"

#include "platform/desktop/desktop_launch.h"
#include "shell/item_location.h"
#include "shell/shell_commands.h"
#include "shell/shell_items.h"

namespace corvastel::shell {

bool open_item_now(const std::string& path, const std::optional<std::string>& verb) {
  const std::string location = item_location(path);
  if (location.empty()) return false;
  if (verb == "properties") return platform::show_item_properties(location);
  if (verb && *verb != "open") return false;  // no other verbs here
  // Places that no application claims (the Trash, say) go to the file manager.
  return platform::launch_default(location) ||
         (is_shell_path(path) && platform::show_folder(location));
}

platform::CommandResult open_item(platform::App&, std::string path,
                                  std::optional<std::string> verb) {
  return platform::OrderedJson(open_item_now(path, verb));
}

}  // namespace corvastel::shell
