/*
 * Holds the store's shared state in memory and hands out copies, so callers work on a value
 * without holding a lock. A change is put first and its name marked after; a flush then takes the
 * whole set of names in one swap and copies each value out to write it.
 */
#include "store/store.h"

#include <utility>

namespace corvastel::store {

Store::Store(std::filesystem::path dir, Now now) : dir_(std::move(dir)), now_(std::move(now)) {}

// `load` runs under a non-recursive mutex, so it must not call back into the documents of this
// store, or it deadlocks. If it throws, nothing is cached.
platform::Json Store::cached_or_load(std::string_view name,
                                     const std::function<platform::Json()>& load) {
  std::lock_guard lock(docs_mutex_);
  if (const auto found = docs_.find(name); found != docs_.end()) return found->second;
  platform::Json value = load();
  docs_.emplace(std::string(name), value);
  return value;
}

void Store::put(std::string_view name, platform::Json value) {
  platform::Json replaced;  // freed after the lock is released
  // Locals are destroyed in reverse order, so this lock must be declared after `replaced`.
  std::lock_guard lock(docs_mutex_);
  const auto found = docs_.find(name);
  if (found == docs_.end()) {
    docs_.emplace(std::string(name), std::move(value));
  } else {
    replaced = std::exchange(found->second, std::move(value));
  }
}

std::optional<platform::Json> Store::copy_of(std::string_view name) {
  std::lock_guard lock(docs_mutex_);
  const auto found = docs_.find(name);
  if (found == docs_.end()) return std::nullopt;
  return found->second;
}

void Store::mark_changed(std::string_view name) {
  std::lock_guard lock(changed_mutex_);
  changed_.emplace(name);
}

std::set<std::string, std::less<>> Store::take_changed() {
  std::lock_guard lock(changed_mutex_);
  // A name marked after this swap lands in the fresh set and waits for the next flush.
  return std::exchange(changed_, {});
}

std::optional<MonotonicClock::time_point> Store::last_backup(std::string_view name) {
  std::lock_guard lock(backup_mutex_);
  const auto found = last_backup_.find(name);
  if (found == last_backup_.end()) return std::nullopt;
  return found->second;
}

void Store::record_backup(std::string_view name, MonotonicClock::time_point at) {
  std::lock_guard lock(backup_mutex_);
  last_backup_.insert_or_assign(std::string(name), at);
}

}  // namespace corvastel::store
