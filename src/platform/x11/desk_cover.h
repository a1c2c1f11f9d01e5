#pragma once
// What keeps a desk window from being seen: the windows stacked over it and
// a screen that shows nothing (blanked by the screen saver, or switched off
// by power management).
//
// A window counts as lying over the desk window when the window manager
// stacks it above (_NET_CLIENT_LIST_STACKING), it is viewable (so neither
// minimised nor on another workspace) and it does not declare itself
// translucent (_NET_WM_WINDOW_OPACITY below full); it covers the rectangle
// of its frame. Windows the manager does not manage (menus, tooltips, a
// compositor's overlay) never count, nor does anything without a window
// manager: a game there is never paused by mistake.
#include <cstdint>
#include <vector>

namespace corvastel::platform {

// A rectangle in the desk window's physical pixels.
struct CoverRect {
  int32_t x = 0;
  int32_t y = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const CoverRect&) const = default;
};

struct DeskCover {
  // The parts of the desk window other windows lie over, each within it.
  std::vector<CoverRect> covered;
  bool screen_off = false;
  bool operator==(const DeskCover&) const = default;
};

}  // namespace corvastel::platform
