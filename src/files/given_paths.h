#pragma once
// The paths the pages were given: every item of the listings they received
// (the desktop's, each portal folder's) and the known folders. Images are
// drawn only for these, so an icon address is no way to look at (or learn
// of) any other file the user can read. Listed on the main thread, asked
// from the icon workers.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/runtime/state_registry.h"

namespace corvastel::files {

class GivenPaths {
 public:
  // What `source` (a listed folder, the desktop, the known folders) gives
  // now, in place of what it gave before: an item gone from a folder is no
  // longer given by it.
  void give(const std::string& source, std::vector<std::string> paths);
  // Whether some source gives the path, exactly as written.
  bool given(std::string_view path) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, std::vector<std::string>, std::less<>> by_source_;
  // How many sources give each path.
  std::unordered_map<std::string, unsigned> counts_;
};

// The registered GivenPaths, or null when none is registered.
std::shared_ptr<GivenPaths> try_given_paths(const platform::StateRegistry& states);

}  // namespace corvastel::files

namespace corvastel::platform {
template <>
struct StateName<files::GivenPaths> {
  static constexpr std::string_view value = "corvastel::files::GivenPaths";
};
}  // namespace corvastel::platform
