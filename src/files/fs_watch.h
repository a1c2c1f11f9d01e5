#pragma once
// The folder watcher as registered shared state: the watcher (absent when it
// could not be made) and the folders already watched, each behind its own
// lock, always taken in that order.
#include <map>
#include <memory>
#include <mutex>
#include <optional>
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
  void watch_folders(const std::vector<std::string>& paths);

  // As watch_folders, and a path that is no folder yet is watched once it
  // becomes one (by watch_again).
  void expect_folders(const std::vector<std::string>& paths);

  // Watches anew each folder watched or expected before whose watch has
  // ended (the folder deleted or moved away) or not begun, or whose path now
  // leads to another folder (a link pointed elsewhere), and that is a folder
  // at its path now; answers those paths.
  std::vector<std::string> watch_again();

 private:
  struct Watched {
    std::string path;  // as it was asked for
    // Where the path led when it was watched (links resolved), absent
    // while no folder is watched.
    std::optional<std::string> folder;
  };

  // watch_folders, and with remember_missing expect_folders.
  void watch_paths(const std::vector<std::string>& paths, bool remember_missing);

  // Watches one existing folder; the caller holds both locks.
  bool begin_watch(const std::string& path, std::string key);

  std::mutex watcher_mutex_;
  std::unique_ptr<FolderWatcher> watcher_;
  std::mutex watched_mutex_;
  // Each folder ever watched or expected, by path_key.
  std::map<std::string, Watched> watched_;
};

}  // namespace corvastel::files
