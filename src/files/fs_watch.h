#pragma once
// The folder watcher as registered shared state: the watcher (absent when it
// could not be made) and the folders already watched, each behind its own
// lock, always taken in that order.
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "files/folder_watcher.h"
#include "files/fs_watch_fwd.h"

namespace corvastel::files {

class FsWatch {
 public:
  explicit FsWatch(std::unique_ptr<FolderWatcher> watcher) : watcher_(std::move(watcher)) {}

  // Watches each path that is an existing folder (links followed) and not
  // watched yet; a failed watch is skipped and may be asked for again, and
  // so may a folder whose watch ended because it was deleted or moved.
  // Answers the paths whose watch began with this call.
  std::vector<std::string> watch_folders(const std::vector<std::string>& paths);

 private:
  std::mutex watcher_mutex_;
  std::unique_ptr<FolderWatcher> watcher_;
  std::mutex watched_mutex_;
  std::set<std::string> watched_;  // path_key of each folder ever watched
};

}  // namespace corvastel::files
