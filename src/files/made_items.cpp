/*
 * Keeps a list of what a copy created and undoes it by walking that list backwards, so a folder's
 * contents go before the folder itself.
 */
#include "files/made_items.h"

#include <unistd.h>

#include <ranges>

namespace corvastel::files {

void MadeItems::add(std::string path, ItemId id, bool folder) {
  items_.push_back({std::move(path), id, folder});
}

void MadeItems::take_back() const {
  for (const auto& made : std::views::reverse(items_)) {
    struct stat now {};
    // A path that is gone, or that now names another device and inode pair, is skipped.
    if (::lstat(made.path.c_str(), &now) != 0 || item_id(now) != made.id) continue;
    if (made.folder)
      ::rmdir(made.path.c_str());
    else
      ::unlink(made.path.c_str());
  }
}

}  // namespace corvastel::files
