// Opening an item with its default application, or showing its properties.
#include "shell/open_item.h"

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "platform/desktop/desktop_launch.h"
#include "platform/os/os_name.h"
#include "shell/item_location.h"
#include "shell/shell_commands.h"
#include "shell/shell_items.h"

namespace corvastel::shell {

bool is_launcher(const std::string& path) {
  return !is_shell_path(path) && path.ends_with(".desktop");
}

// The desktop's file managers start a launcher only once its owner has made
// it executable; anything else could be a file that came from elsewhere
// dressed up as a program.
bool trusted_launcher(const std::string& file) {
  struct stat info {};
  return file.find('\0') == std::string::npos && ::stat(file.c_str(), &info) == 0 &&
         S_ISREG(info.st_mode) && ::access(file.c_str(), X_OK) == 0;
}

std::string item_folder(const std::string& path) {
  if (is_shell_path(path) || path.find('\0') != std::string::npos) return {};
  return std::filesystem::path(platform::os_name_from_text(path)).parent_path().string();
}

bool open_item_now(const std::string& path, const std::optional<std::string>& verb) {
  const std::string location = item_location(path);
  if (location.empty()) return false;
  if (verb == "properties") return platform::show_item_properties(location);
  if (verb && *verb != "open") return false;  // no other verbs here
  const std::string folder = item_folder(path);
  if (is_launcher(path)) {
    const std::string file = platform::os_name_from_text(path);
    return trusted_launcher(file) && platform::launch_desktop_entry(file, folder);
  }
  // Places that no application claims (the Trash, say) go to the file manager.
  return platform::launch_default(location, folder) ||
         (is_shell_path(path) && platform::show_folder(location));
}

platform::CommandResult open_item(platform::App&, std::string path,
                                  std::optional<std::string> verb) {
  return platform::OrderedJson(open_item_now(path, verb));
}

}  // namespace corvastel::shell
