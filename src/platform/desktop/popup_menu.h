#pragma once
// A popup menu that the host builds, shown over one of its windows.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace corvastel::platform {

class Window;

struct PopupItem {
  std::string id;  // handed back when chosen; items with children have none
  std::string label;
  std::vector<PopupItem> children;
};

// Shows the menu with its top-left corner at the screen point (physical
// pixels), owned by the window, and returns at once; `done` gets the chosen
// item's id, or nothing when the menu was dismissed or could not be shown.
// Main thread; `done` runs there, after the menu has closed.
void show_popup_menu(Window& window, int32_t screen_x, int32_t screen_y,
                     std::vector<PopupItem> items,
                     std::function<void(std::optional<std::string>)> done);

}  // namespace corvastel::platform
