#pragma once
// Monitors as the platform describes them: physical pixels of the virtual
// screen (logical GDK pixels times the monitor's scale factor).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace corvastel::platform {

struct PhysicalRect {
  int32_t x = 0;
  int32_t y = 0;
  uint32_t width = 0;
  uint32_t height = 0;
};

struct MonitorInfo {
  std::optional<std::string> name;
  PhysicalRect rect;
  PhysicalRect work_area;
  double scale_factor = 1.0;
};

// Every monitor in the display's own order; empty when there is no display.
std::vector<MonitorInfo> available_monitors();
std::optional<MonitorInfo> primary_monitor();

}  // namespace corvastel::platform
