#include "files/fs_watch.h"

#include <sys/stat.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <utility>

#include "files/path_text.h"
#include "files/resolved_path.h"
#include "platform/os/os_name.h"

namespace corvastel::files {

namespace {

// Where a path leads now (links followed), absent when it leads to no
// folder. The resolved path, not the inode, tells folders apart: some file
// systems (FUSE) give one folder other inode numbers over time.
std::optional<std::string> folder_at(const std::string& path) {
  if (names_no_file(path)) return std::nullopt;
  const auto resolved = resolved_path(platform::os_name_from_text(path));
  struct stat info {};
  if (!resolved || ::stat(resolved->c_str(), &info) != 0 || !S_ISDIR(info.st_mode))
    return std::nullopt;
  return resolved;
}

}  // namespace

bool FsWatch::begin_watch(const std::string& path, std::string key) {
  const auto folder = folder_at(path);
  if (!folder || !watcher_->watch(path)) return false;
  watched_.insert_or_assign(std::move(key), Watched{path, folder});
  return true;
}

void FsWatch::watch_paths(const std::vector<std::string>& paths, bool remember_missing) {
  std::lock_guard watcher_lock(watcher_mutex_);
  if (!watcher_) return;
  std::lock_guard watched_lock(watched_mutex_);
  for (const auto& path : paths) {
    if (names_no_file(path)) continue;
    std::string key = path_key(path);
    // A folder that went away since it was watched lost its watch; one now
    // at that path is watched anew.
    if (watched_.contains(key) && watcher_->watching(key)) continue;
    if (!begin_watch(path, key) && remember_missing)
      watched_.try_emplace(std::move(key), Watched{path, std::nullopt});
  }
}

void FsWatch::watch_folders(const std::vector<std::string>& paths) { watch_paths(paths, false); }

void FsWatch::expect_folders(const std::vector<std::string>& paths) { watch_paths(paths, true); }

std::vector<std::string> FsWatch::watch_again() {
  std::vector<std::string> begun;
  std::lock_guard watcher_lock(watcher_mutex_);
  if (!watcher_) return begun;
  std::lock_guard watched_lock(watched_mutex_);
  std::vector<std::pair<std::string, std::string>> again;
  for (const auto& [key, watched] : watched_) {
    if (!watcher_->watching(key)) {
      again.emplace_back(key, watched.path);
      continue;
    }
    // A link that now leads to another folder: the watch follows the old one.
    const auto now = folder_at(watched.path);
    if (now && now != watched.folder) {
      watcher_->unwatch(key);
      again.emplace_back(key, watched.path);
    }
  }
  for (auto& [key, path] : again)
    if (begin_watch(path, std::move(key))) begun.push_back(std::move(path));
  return begun;
}

}  // namespace corvastel::files
