/*
 * Collects changed folders until the changes pause, then hands them over as one batch. Each notice
 * restarts the wait: with changes at 0 and 200 ms, nothing is due before 450 ms. The set folds
 * repeated folders into one.
 */
#include "files/pending_changes.h"

#include <thread>
#include <type_traits>

#include "files/path_text.h"

namespace corvastel::files {

void on_fs_event(PendingChanges& pending, const FsNotice& notice, Clock::time_point now) {
  const auto* event = std::get_if<FsEvent>(&notice);
  if (!event) return;
  std::lock_guard lock(pending.mutex);
  for (const auto& path : event->paths)
    if (auto parent = parent_path(path)) pending.folders.insert(std::move(*parent));
  pending.last_change = now;
}

std::optional<std::vector<std::string>> take_settled_batch(PendingChanges& pending,
                                                           Clock::time_point now) {
  std::lock_guard lock(pending.mutex);
  if (!pending.last_change) return std::nullopt;
  // The caller reads `now` before the lock is held, so a notice may have stamped a later time;
  // that counts as no time passed.
  const auto elapsed = std::max(now - *pending.last_change, Clock::duration::zero());
  if (elapsed < kSettleTime) return std::nullopt;
  pending.last_change.reset();
  std::vector<std::string> folders(std::make_move_iterator(pending.folders.begin()),
                                   std::make_move_iterator(pending.folders.end()));
  pending.folders.clear();
  return folders;
}

// A stop request is seen only between rounds, after the sleep and a possible last emit. A batch
// can be empty.
void watch_flush_loop(std::shared_ptr<PendingChanges> pending,
                      std::function<void(const std::vector<std::string>&)> emit,
                      std::stop_token stop) {
  while (!stop.stop_requested()) {
    std::this_thread::sleep_for(kFlushInterval);
    if (auto batch = take_settled_batch(*pending, Clock::now())) emit(*batch);
  }
}

}  // namespace corvastel::files
