/*
 * Keeps each source's latest list of paths and a count per path, under one lock, so a lookup need
 * not search the lists.
 */
#include "files/given_paths.h"

#include <utility>

namespace corvastel::files {

void GivenPaths::give(const std::string& source, std::vector<std::string> paths) {
  std::lock_guard lock(mutex_);
  // Counted before the old list is released, so a path in both lists never drops to zero.
  for (auto& path : paths) ++counts_[path];
  auto& given = by_source_[source];
  for (const auto& path : given) {
    auto it = counts_.find(path);
    if (it != counts_.end() && --it->second == 0) counts_.erase(it);
  }
  given = std::move(paths);
}

bool GivenPaths::given(std::string_view path) const {
  std::lock_guard lock(mutex_);
  return counts_.contains(std::string(path));
}

std::shared_ptr<GivenPaths> try_given_paths(const platform::StateRegistry& states) {
  return states.try_state<GivenPaths>();
}

}  // namespace corvastel::files
