#pragma once
// The document store: named JSON documents cached in memory, written to one
// file each by the store writer, with five rotating backups.
//
// Three locks guard its three maps (documents, changed names, last backup
// times); they are taken one at a time and never nested. A fourth lock is held
// by each flush for its whole pass, so the writer thread and the exit flush
// never write or back up a document at the same time.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "platform/runtime/json.h"
#include "store/store_fwd.h"

namespace corvastel::store {

using MonotonicClock = std::chrono::steady_clock;
using Now = std::function<MonotonicClock::time_point()>;

// How an event leaves the store: its name and payload.
using EmitEvent = std::function<void(const std::string& event, platform::OrderedJson payload)>;

class Store {
 public:
  // `now` tells the backup rotation the monotonic time; tests give their own.
  explicit Store(std::filesystem::path dir, Now now = MonotonicClock::now);

  const std::filesystem::path& dir() const { return dir_; }
  MonotonicClock::time_point now() const { return now_(); }

  // The cached value; on a miss, `load` gives it and it is cached (null
  // included). The documents lock is held throughout, also while loading.
  platform::Json cached_or_load(std::string_view name, const std::function<platform::Json()>& load);
  void put(std::string_view name, platform::Json value);
  std::optional<platform::Json> copy_of(std::string_view name);

  void mark_changed(std::string_view name);
  std::set<std::string, std::less<>> take_changed();

  std::optional<MonotonicClock::time_point> last_backup(std::string_view name);
  void record_backup(std::string_view name, MonotonicClock::time_point at);

  // Held by one flush for its whole pass.
  std::unique_lock<std::mutex> flush_pass() { return std::unique_lock(flush_mutex_); }

 private:
  const std::filesystem::path dir_;
  const Now now_;

  std::mutex docs_mutex_;
  std::map<std::string, platform::Json, std::less<>> docs_;  // guarded by docs_mutex_

  std::mutex changed_mutex_;
  std::set<std::string, std::less<>> changed_;  // guarded by changed_mutex_

  std::mutex backup_mutex_;
  std::map<std::string, MonotonicClock::time_point, std::less<>> last_backup_;  // backup_mutex_

  std::mutex flush_mutex_;
};

// The document's value: the cached one, else its file, else the first good
// backup 0 to 4, else null. Never fails; an invalid name gives null.
platform::Json store_get(Store& store, std::string_view name);

// Keeps the value and marks it for the next flush; unless `broadcast` is
// false, emits "doc-changed" with the writer's label as origin. Answers false
// for an invalid name, which changes nothing.
bool store_set(Store& store, std::string_view origin, std::string_view name, platform::Json value,
               bool broadcast, const EmitEvent& emit);

// Writes every document changed since the last flush, each through its
// temporary file, making a backup first when its last one is 600 seconds old
// or there is none in this run. Reports nothing.
void store_flush(Store& store);

// The payload of "doc-changed", keys in the order name, value, origin.
platform::OrderedJson doc_change(std::string_view name, const platform::Json& value,
                                 std::string_view origin);

}  // namespace corvastel::store
