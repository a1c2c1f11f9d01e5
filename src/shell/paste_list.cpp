/*
 * Holds the list of one paste and answers whether given paths belong to it; begin replaces flag
 * and paths together.
 */
#include "shell/paste_list.h"

namespace corvastel::shell {

void PasteList::begin(bool cut, const std::vector<std::string>& paths) {
  cut_ = cut;
  paths_ = std::unordered_set<std::string>(paths.begin(), paths.end());
}

// With no paths to check, the stored flag is returned.
std::optional<bool> PasteList::cut_if_held(const std::vector<std::string>& paths) const {
  for (const auto& path : paths)
    if (!paths_.contains(path)) return std::nullopt;
  return cut_;
}

std::shared_ptr<PasteList> try_paste_list(const platform::StateRegistry& states) {
  return states.try_state<PasteList>();
}

}  // namespace corvastel::shell
