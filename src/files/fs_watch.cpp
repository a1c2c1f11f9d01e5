#include "files/fs_watch.h"

#include <sys/stat.h>

#include "files/path_text.h"
#include "platform/os/os_name.h"

namespace corvastel::files {

std::vector<std::string> FsWatch::watch_folders(const std::vector<std::string>& paths) {
  std::vector<std::string> begun;
  std::lock_guard watcher_lock(watcher_mutex_);
  if (!watcher_) return begun;
  std::lock_guard watched_lock(watched_mutex_);
  for (const auto& path : paths) {
    struct stat info {};
    if (names_no_file(path) || ::stat(platform::os_name_from_text(path).c_str(), &info) != 0 ||
        !S_ISDIR(info.st_mode))
      continue;
    std::string key = path_key(path);
    // A folder that went away since it was watched lost its watch; one now
    // at that path is watched anew.
    if (watched_.contains(key) && watcher_->watching(key)) continue;
    if (watcher_->watch(path)) {
      watched_.insert(std::move(key));
      begun.push_back(path);
    }
  }
  return begun;
}

}  // namespace corvastel::files
