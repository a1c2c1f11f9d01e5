#pragma once
// The desktop background as the user's background setter published it: a
// pixmap named by the root window's _XROOTPMAP_ID property (or the older
// ESETROOT_PMAP_ID), which X draws tiled from the screen's top-left corner.
// Main thread only; the display is GDK's.
#include <functional>
#include <memory>
#include <optional>

#include "platform/runtime/context.h"

namespace corvastel::platform {

// That picture under the screen rectangle (physical pixels, from the root's
// origin), opaque RGBA; nothing when no background is published, its pixmap
// is gone or its depth is not one of true colour.
std::optional<Image> root_background(int x, int y, int width, int height);

// Calls `changed` on the main thread, once per burst, whenever a background
// is published, replaced or withdrawn. Stops following when destroyed.
class RootBackgroundWatch {
 public:
  explicit RootBackgroundWatch(std::function<void()> changed);
  ~RootBackgroundWatch();
  RootBackgroundWatch(const RootBackgroundWatch&) = delete;
  RootBackgroundWatch& operator=(const RootBackgroundWatch&) = delete;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;  // its filter and idle source point at it
};

}  // namespace corvastel::platform
