#pragma once
// Where the host's menu opens: a page point (CSS pixels of the window's
// client area) turned into a screen point in physical pixels.
#include <cstdint>

namespace corvastel::shell {

struct ScreenPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const ScreenPoint&) const = default;
};

// value x scale to the nearest whole number, halves away from zero, then
// saturated to 32 bits; not a number gives 0.
int32_t scaled_offset(double value, double scale);

// The client area's screen origin plus the scaled page point (sums saturate).
ScreenPoint menu_point(ScreenPoint origin, double x, double y, double scale);

}  // namespace corvastel::shell
