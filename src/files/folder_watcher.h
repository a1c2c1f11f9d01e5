#pragma once
// The operating system's folder watcher: inotify, one watch per folder, not
// recursive, read by a thread of its own that hands each change to a
// callback.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <variant>
#include <vector>

#include "platform/os/unique_fd.h"

namespace corvastel::files {

// A change of entries in watched folders: the full path of each entry
// concerned, made of the folder as it was passed to watch() and the name.
struct FsEvent {
  std::vector<std::string> paths;
};
// The watcher could not read its changes (or lost some).
struct FsError {
  std::string text;
};
using FsNotice = std::variant<FsEvent, FsError>;
using FsCallback = std::function<void(const FsNotice&)>;

class FolderWatcher {
  // Made through create() only.
  struct Key {
    explicit Key() = default;
  };

 public:
  // Starts the watcher's thread; null when the watcher cannot be made.
  static std::unique_ptr<FolderWatcher> create(FsCallback callback);
  FolderWatcher(Key, platform::UniqueFd inotify, platform::UniqueFd wake, FsCallback callback);
  // Ends the thread; no callback runs after this returns.
  ~FolderWatcher();
  FolderWatcher(const FolderWatcher&) = delete;
  FolderWatcher& operator=(const FolderWatcher&) = delete;

  // Watches the entries directly inside one folder (a page text, an
  // absolute path). Answers whether the watch was accepted; once it is,
  // changes are reported, and the folder itself is reported once more when
  // its watch ends (deleted, moved, its file system unmounted).
  bool watch(const std::string& folder);

  // True while a folder written with this path_key is watched; its watch
  // ends when the folder is deleted, renamed or moved.
  bool watching(const std::string& key);

  // Ends the watch of every spelling with this path_key (the folder itself
  // stays watched under other spellings that lead to it).
  void unwatch(const std::string& key);

 private:
  void read_loop();
  // Reads one batch; answers false when reading must end.
  bool read_batch();
  // Drops a watch that has ended, with its spellings.
  void forget(std::map<int, std::vector<std::string>>::iterator folder);

  platform::UniqueFd inotify_;
  platform::UniqueFd wake_;  // written to end the thread
  FsCallback callback_;
  std::mutex folders_mutex_;
  // Each watch descriptor with the spellings it was asked for (the kernel
  // gives one descriptor to one folder, however it is written).
  std::map<int, std::vector<std::string>> folders_;
  // The path_key of every spelling in folders_, once per spelling.
  std::multiset<std::string> watched_keys_;
  std::thread thread_;
};

}  // namespace corvastel::files
