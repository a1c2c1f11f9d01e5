#pragma once
// The files a paste that goes in batches may take: the clipboard's list as
// it was read when the paste began. The batches paste from it, not from the
// clipboard, which another program may take meanwhile (or which its owner
// may offer only once), and a page can paste nothing that list did not hold.
// Main thread only.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "platform/runtime/state_registry.h"

namespace corvastel::shell {

class PasteList {
 public:
  // The list read for a paste that begins now, in place of the one before.
  void begin(bool cut, const std::vector<std::string>& paths);
  // Whether the list's files were cut, when it holds every one of `paths`;
  // nothing when one of them is not on it.
  std::optional<bool> cut_if_held(const std::vector<std::string>& paths) const;

 private:
  bool cut_ = false;
  std::unordered_set<std::string> paths_;
};

// The registered PasteList, or null when none is registered.
std::shared_ptr<PasteList> try_paste_list(const platform::StateRegistry& states);

}  // namespace corvastel::shell

namespace corvastel::platform {
template <>
struct StateName<shell::PasteList> {
  static constexpr std::string_view value = "corvastel::shell::PasteList";
};
}  // namespace corvastel::platform
