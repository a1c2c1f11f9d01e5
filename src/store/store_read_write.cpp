/*
 * Reads documents through the cache and accepts new values. Reading touches the disk only on a
 * cache miss, and setting touches only memory, leaving the file to a later flush.
 */
#include "store/document_files.h"
#include "store/document_name.h"
#include "store/json_file.h"
#include "store/store.h"

namespace corvastel::store {

platform::Json store_get(Store& store, std::string_view name) {
  if (!is_valid_document_name(name)) return nullptr;
  return store.cached_or_load(name, [&]() -> platform::Json {
    if (auto value = read_json_file(document_path(store.dir(), name))) return std::move(*value);
    // Backups are tried from 0, the newest, upwards, so the most recent readable one wins.
    for (int n = 0; n < kBackupCount; ++n) {
      if (auto value = read_json_file(backup_path(store.dir(), name, n))) return std::move(*value);
    }
    return nullptr;
  });
}

platform::OrderedJson doc_change(std::string_view name, const platform::Json& value,
                                 std::string_view origin) {
  platform::OrderedJson change = platform::OrderedJson::object();
  change["name"] = name;
  change["value"] = value;
  change["origin"] = origin;
  return change;
}

bool store_set(Store& store, std::string_view origin, std::string_view name, platform::Json value,
               bool broadcast, const EmitEvent& emit) {
  if (!is_valid_document_name(name)) return false;
  // The payload is made before the value moves into the cache; it carries the
  // value with its keys in their sorted order.
  std::optional<platform::OrderedJson> change;
  if (broadcast) change = doc_change(name, value, origin);
  store.put(name, std::move(value));
  // Marked only after the put: a flush running between the two in the other order would take the
  // mark, write the old value and leave the new one unmarked.
  store.mark_changed(name);
  // Emitted last, with no store lock held, so a listener may read the document and finds the new
  // value.
  if (change && emit) emit("doc-changed", std::move(*change));
  return true;
}

}  // namespace corvastel::store
