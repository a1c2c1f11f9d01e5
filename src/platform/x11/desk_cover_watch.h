#pragma once
// Follows what keeps one desk window from being seen (see desk_cover.h), on
// a connection of its own, on the main thread. Windows moved, resized,
// mapped, unmapped or restacked reach it as structure events of the root's
// children and as changes of the manager's stacking list; it looks again
// once such a burst has gone quiet for a moment (a window dragged across the
// screen is looked at a few times a second, not at every step). The screen
// saver reports when it starts and stops; power management has no events,
// so its state is read every few seconds.
#include <glib.h>

#include <functional>
#include <memory>

#include "platform/x11/cover_reading.h"
#include "platform/x11/x11_desktop.h"
#include "platform/x11/xcb_display.h"

namespace corvastel::platform {

class DeskCoverWatch {
 public:
  using Changed = std::function<void(const DeskCover&)>;
  // Nothing without a display. `changed` runs with each change of the state,
  // which starts as nothing covered and the screen on.
  static std::unique_ptr<DeskCoverWatch> start(NativeWindowId desk, Changed changed);
  DeskCoverWatch(XcbDisplay display, xcb_window_t desk, Changed changed);
  ~DeskCoverWatch();
  DeskCoverWatch(const DeskCoverWatch&) = delete;
  DeskCoverWatch& operator=(const DeskCoverWatch&) = delete;

  const DeskCover& current() const { return current_; }

 private:
  static gboolean on_readable(gint fd, GIOCondition condition, gpointer self);
  static gboolean on_settled(gpointer self);
  static gboolean on_power_check(gpointer self);
  void read_events();
  void look_soon();
  void look();

  XcbDisplay display_;
  xcb_window_t desk_;
  Changed changed_;
  DeskCover current_;
  guint source_ = 0;
  guint settle_ = 0;
  guint power_ = 0;
};

}  // namespace corvastel::platform
