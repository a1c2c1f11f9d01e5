/*
 * Keeps PNG bytes in a map that each method locks before touching it; a caller's share stays valid
 * after the map is emptied.
 */
#include "shell/icon_cache.h"

namespace corvastel::shell {

PngBytes IconCache::find(const std::string& key) const {
  std::lock_guard lock(mutex_);
  const auto it = entries_.find(key);
  return it == entries_.end() ? nullptr : it->second;
}

void IconCache::insert(const std::string& key, PngBytes png) {
  std::lock_guard lock(mutex_);
  // Replacing a present key can empty the map too.
  if (entries_.size() > kLimit) entries_.clear();
  entries_.insert_or_assign(key, std::move(png));
}

size_t IconCache::size() const {
  std::lock_guard lock(mutex_);
  return entries_.size();
}

}  // namespace corvastel::shell
