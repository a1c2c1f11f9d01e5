#pragma once
// Rendered icons by cache key, shared by the icon workers. Entries are never
// removed one by one: an insert that finds more than 4000 entries empties the
// map first, so it never holds more than 4001.
#include <map>
#include <memory>
#include <mutex>
#include <string>

namespace corvastel::shell {

using PngBytes = std::shared_ptr<const std::string>;

class IconCache {
 public:
  static constexpr size_t kLimit = 4000;

  // A share of the bytes, or null on a miss. The lock is held only to look up.
  PngBytes find(const std::string& key) const;
  // Replaces an entry of the same key.
  void insert(const std::string& key, PngBytes png);
  size_t size() const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, PngBytes> entries_;
};

}  // namespace corvastel::shell
