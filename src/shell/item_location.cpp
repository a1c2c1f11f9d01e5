/*
 * Ordinary paths become file addresses, and virtual items take the place listed for them by
 * shell_item.
 */
#include "shell/item_location.h"

#include "platform/desktop/clipboard.h"
#include "platform/desktop/user_dirs.h"
#include "platform/os/os_name.h"
#include "shell/shell_items.h"

namespace corvastel::shell {

std::string item_location(const std::string& path) {
  if (!is_shell_path(path)) {
    if (path.empty() || path.find('\0') != std::string::npos) return "";
    return platform::file_uri(platform::os_name_from_text(path));
  }
  const auto item = shell_item(path);
  if (!item) return "";
  // "~" stands for the user's home folder, looked up on each call; when that is unknown the item
  // has no place.
  if (item->location == "~") {
    const std::string home = platform::home_dir();
    return home.empty() ? "" : platform::file_uri(home);
  }
  return std::string(item->location);
}

}  // namespace corvastel::shell
