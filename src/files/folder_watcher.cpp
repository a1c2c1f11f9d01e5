#include "files/folder_watcher.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>

#include "files/os_error.h"
#include "files/path_text.h"
#include "platform/os/os_name.h"

namespace corvastel::files {
namespace {

constexpr uint32_t kEntryChanges =
    IN_CREATE | IN_DELETE | IN_MODIFY | IN_ATTRIB | IN_MOVED_FROM | IN_MOVED_TO | IN_CLOSE_WRITE;
// The folder itself going away: deleted, or renamed or moved elsewhere.
constexpr uint32_t kFolderGone = IN_DELETE_SELF | IN_MOVE_SELF;

}  // namespace

std::unique_ptr<FolderWatcher> FolderWatcher::create(FsCallback callback) {
  platform::UniqueFd inotify(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC));
  platform::UniqueFd wake(::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
  if (!inotify || !wake) return nullptr;
  auto watcher = std::make_unique<FolderWatcher>(Key(), std::move(inotify), std::move(wake),
                                                 std::move(callback));
  try {
    watcher->thread_ = std::thread([w = watcher.get()] { w->read_loop(); });
  } catch (const std::system_error&) {
    return nullptr;
  }
  return watcher;
}

FolderWatcher::FolderWatcher(Key, platform::UniqueFd inotify, platform::UniqueFd wake,
                             FsCallback callback)
    : inotify_(std::move(inotify)), wake_(std::move(wake)), callback_(std::move(callback)) {}

FolderWatcher::~FolderWatcher() {
  const uint64_t one = 1;
  [[maybe_unused]] const auto written = ::write(wake_.get(), &one, sizeof one);
  if (thread_.joinable()) thread_.join();
}

bool FolderWatcher::watch(const std::string& folder) {
  const std::string os_folder = platform::os_name_from_text(folder);
  // Held while the watch is added, so the reader meets no descriptor it
  // does not know yet.
  std::lock_guard lock(folders_mutex_);
  const int wd = ::inotify_add_watch(inotify_.get(), os_folder.c_str(),
                                     kEntryChanges | kFolderGone | IN_ONLYDIR);
  if (wd < 0) return false;
  auto& spellings = folders_[wd];
  if (std::find(spellings.begin(), spellings.end(), folder) == spellings.end()) {
    spellings.push_back(folder);
    watched_keys_.insert(path_key(folder));
  }
  return true;
}

void FolderWatcher::forget(std::map<int, std::vector<std::string>>::iterator folder) {
  for (const auto& spelling : folder->second)
    watched_keys_.erase(watched_keys_.find(path_key(spelling)));
  folders_.erase(folder);
}

bool FolderWatcher::watching(const std::string& key) {
  std::lock_guard lock(folders_mutex_);
  return watched_keys_.contains(key);
}

void FolderWatcher::unwatch(const std::string& key) {
  std::lock_guard lock(folders_mutex_);
  for (auto folder = folders_.begin(); folder != folders_.end();) {
    auto& spellings = folder->second;
    const auto last = std::remove_if(spellings.begin(), spellings.end(),
                                     [&](const std::string& s) { return path_key(s) == key; });
    for (auto spelling = last; spelling != spellings.end(); ++spelling)
      watched_keys_.erase(watched_keys_.find(key));
    spellings.erase(last, spellings.end());
    if (!spellings.empty()) {
      ++folder;
      continue;
    }
    // Its IN_IGNORED then meets no folder and is passed over.
    ::inotify_rm_watch(inotify_.get(), folder->first);
    folder = folders_.erase(folder);
  }
}

void FolderWatcher::read_loop() {
  pollfd fds[2] = {{inotify_.get(), POLLIN, 0}, {wake_.get(), POLLIN, 0}};
  for (;;) {
    if (::poll(fds, 2, -1) < 0) {
      if (errno == EINTR) continue;
      callback_(FsError{os_error_text(errno)});
      return;
    }
    if (fds[1].revents != 0) return;
    if (fds[0].revents != 0 && !read_batch()) return;
  }
}

bool FolderWatcher::read_batch() {
  alignas(inotify_event) char buffer[64 * 1024];
  const ssize_t n = ::read(inotify_.get(), buffer, sizeof buffer);
  if (n < 0) {
    if (errno == EINTR || errno == EAGAIN) return true;
    callback_(FsError{os_error_text(errno)});
    return false;
  }
  FsEvent event;
  for (ssize_t at = 0; at < n;) {
    const auto* raw = reinterpret_cast<const inotify_event*>(buffer + at);
    at += static_cast<ssize_t>(sizeof(inotify_event) + raw->len);
    std::lock_guard lock(folders_mutex_);
    if (raw->mask & IN_Q_OVERFLOW) {
      // Which entries changed is lost, not that they changed: every watched
      // folder is reported, so the pages list them again.
      for (const auto& [wd, spellings] : folders_)
        for (const auto& spelling : spellings) event.paths.push_back(join_path(spelling, "."));
      continue;
    }
    const auto folder = folders_.find(raw->wd);
    if (folder == folders_.end()) continue;
    // The folder going away: deleted, renamed or moved elsewhere, its file
    // system unmounted (a removed stick), or its watch ended for a reason
    // the kernel does not give.
    if (raw->mask & (kFolderGone | IN_UNMOUNT | IN_IGNORED)) {
      // The watch follows the folder, not its path: a moved folder's
      // changes would be reported under a path that no longer leads to
      // it, and a new folder at that path could never be watched. The
      // watch ends here, and the folder is reported so that pages list it
      // again (and find it gone).
      for (const auto& spelling : folder->second) event.paths.push_back(join_path(spelling, "."));
      if (!(raw->mask & IN_IGNORED)) ::inotify_rm_watch(inotify_.get(), raw->wd);
      forget(folder);
      continue;
    }
    if (raw->len == 0) continue;  // the folder itself, not one of its entries
    const std::string name = platform::text_from_os_name(raw->name);
    for (const auto& spelling : folder->second) event.paths.push_back(join_path(spelling, name));
  }
  if (!event.paths.empty()) callback_(event);
  return true;
}

}  // namespace corvastel::files
