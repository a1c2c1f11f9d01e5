#pragma once
// The folders changed since the last "fs-changed", shared by the watcher's
// callback (writer) and the change emitter (reader) under one lock.
#include <chrono>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <stop_token>
#include <string>
#include <vector>

#include "files/folder_watcher.h"

namespace corvastel::files {

using Clock = std::chrono::steady_clock;

inline constexpr auto kFlushInterval = std::chrono::milliseconds(120);
inline constexpr auto kSettleTime = std::chrono::milliseconds(250);

struct PendingChanges {
  std::mutex mutex;
  std::set<std::string> folders;
  std::optional<Clock::time_point> last_change;  // absent: nothing pending
};

// The watcher's callback: records the parent folder of each changed path
// and stamps the time (also when no path had a parent). Errors are ignored.
void on_fs_event(PendingChanges& pending, const FsNotice& notice, Clock::time_point now);

// The pending folders once `kSettleTime` has passed since the last change,
// leaving the record empty; nothing while changes are still coming.
std::optional<std::vector<std::string>> take_settled_batch(PendingChanges& pending,
                                                           Clock::time_point now);

// The change emitter's body: every `kFlushInterval`, hands a settled batch
// to `emit`, outside the lock. Returns only when `stop` is requested (the
// application's emitter is never stopped).
void watch_flush_loop(std::shared_ptr<PendingChanges> pending,
                      std::function<void(const std::vector<std::string>&)> emit,
                      std::stop_token stop = {});

}  // namespace corvastel::files
