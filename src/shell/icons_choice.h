#pragma once
// Whether the desktop's own icons are to be hidden while we run: the user's
// choice, registered as shared state. The application host writes it (the
// tray, the pages' command); the desk windows and the system monitor read it.
#include <atomic>
#include <memory>
#include <string_view>

#include "platform/runtime/state_registry.h"

namespace corvastel {
namespace platform {
class App;
}

namespace shell {

class IconsChoice {
 public:
  // It guards nothing else, so relaxed ordering is enough; the monitor thread
  // reads it.
  bool hidden() const { return hidden_.load(std::memory_order_relaxed); }
  void store_hidden(bool hidden) { hidden_.store(hidden, std::memory_order_relaxed); }

 private:
  std::atomic<bool> hidden_{true};
};

// The registered choice; a missing one is a programming error.
std::shared_ptr<IconsChoice> icons_choice(platform::App& app);

}  // namespace shell

namespace platform {
template <>
struct StateName<shell::IconsChoice> {
  static constexpr std::string_view value = "corvastel::shell::IconsChoice";
};
}  // namespace platform

}  // namespace corvastel
