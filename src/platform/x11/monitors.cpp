/*
 * Copies GDK's description of the monitors into plain values that hold no pointer into GDK. Both
 * queries start from the default display and pass what they find through describe, which scales
 * GDK's logical rectangles with physical. Nothing is cached, so a result shows the state at the
 * time of the call.
 */
#include "platform/x11/monitors.h"

#include <gdk/gdk.h>

#include <cmath>

namespace corvastel::platform {
namespace {

// A 1280x720 monitor at scale 2 becomes 2560x1440. Negative sizes become 0 before the cast, which
// would otherwise wrap them to huge values; x and y keep their sign.
PhysicalRect physical(const GdkRectangle& r, int scale) {
  return PhysicalRect{r.x * scale, r.y * scale, static_cast<uint32_t>(std::max(0, r.width * scale)),
                      static_cast<uint32_t>(std::max(0, r.height * scale))};
}

MonitorInfo describe(GdkMonitor* monitor) {
  MonitorInfo info;
  const int scale = gdk_monitor_get_scale_factor(monitor);
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  GdkRectangle work{};
  gdk_monitor_get_workarea(monitor, &work);
  if (const char* model = gdk_monitor_get_model(monitor)) info.name = model;
  info.rect = physical(geometry, scale);
  info.work_area = physical(work, scale);
  info.scale_factor = scale;
  return info;
}

}  // namespace

std::vector<MonitorInfo> available_monitors() {
  std::vector<MonitorInfo> out;
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return out;
  const int count = gdk_display_get_n_monitors(display);
  for (int i = 0; i < count; ++i) {
    if (GdkMonitor* m = gdk_display_get_monitor(display, i)) out.push_back(describe(m));
  }
  return out;
}

std::optional<MonitorInfo> primary_monitor() {
  GdkDisplay* display = gdk_display_get_default();
  if (!display) return std::nullopt;
  GdkMonitor* m = gdk_display_get_primary_monitor(display);
  // A display need not name a primary monitor; the first one then stands in.
  if (!m && gdk_display_get_n_monitors(display) > 0) m = gdk_display_get_monitor(display, 0);
  if (!m) return std::nullopt;
  return describe(m);
}

}  // namespace corvastel::platform
