#include <chrono>
#include <system_error>

#include "store/document_files.h"
#include "store/json_file.h"
#include "store/pretty_json.h"
#include "store/store.h"

namespace corvastel::store {
namespace {

namespace fs = std::filesystem;

constexpr auto kBackupInterval = std::chrono::seconds(600);

bool backup_due(Store& store, std::string_view name) {
  const auto last = store.last_backup(name);
  return !last ||
         std::chrono::duration_cast<std::chrono::seconds>(store.now() - *last) >= kBackupInterval;
}

// Shifts backups 3 to 4, 2 to 3, 1 to 2 and 0 to 1 (the old 4 drops out),
// then copies the document file to backup 0. Failures skip their step.
void rotate_backups(const fs::path& dir, std::string_view name, const fs::path& document) {
  std::error_code ignored;
  for (int n = kBackupCount - 2; n >= 0; --n) {
    const fs::path from = backup_path(dir, name, n);
    if (fs::exists(from, ignored)) fs::rename(from, backup_path(dir, name, n + 1), ignored);
  }
  fs::copy_file(document, backup_path(dir, name, 0), fs::copy_options::overwrite_existing, ignored);
}

// Writes one document; answers false when its file could not be replaced.
bool flush_document(Store& store, std::string_view name) {
  const auto value = store.copy_of(name);
  if (!value) return true;  // never set nor read: nothing to write
  const fs::path document = document_path(store.dir(), name);

  std::error_code ignored;
  if (backup_due(store, name) && fs::exists(document, ignored)) {
    rotate_backups(store.dir(), name, document);
    // Recorded even when a step failed, so a missing "backups" folder costs
    // one attempt per interval, not one per flush.
    store.record_backup(name, store.now());
  }

  const fs::path temporary = temporary_path(store.dir(), name);
  // A failed temporary write leaves the last good document file as it was.
  if (!write_whole_file(temporary, pretty_json(*value))) return false;
  std::error_code renamed;
  fs::rename(temporary, document, renamed);
  return !renamed;
}

}  // namespace

void store_flush(Store& store) {
  const auto pass = store.flush_pass();
  for (const auto& name : store.take_changed()) {
    // A document that could not be written stays marked, so a later pass
    // (at the latest the exit flush) tries again instead of dropping the
    // newest value for good.
    if (!flush_document(store, name)) store.mark_changed(name);
  }
}

}  // namespace corvastel::store
