/*
 * Scales a page point and adds it to the window's origin, clamping at each step.
 */
#include "shell/menu_point.h"

#include <cmath>
#include <limits>

namespace corvastel::shell {
namespace {

int32_t saturate(double value) {
  // NaN would pass both range tests below and reach a cast that is undefined for it.
  if (std::isnan(value)) return 0;
  constexpr double low = std::numeric_limits<int32_t>::min();
  constexpr double high = std::numeric_limits<int32_t>::max();
  if (value <= low) return std::numeric_limits<int32_t>::min();
  if (value >= high) return std::numeric_limits<int32_t>::max();
  return static_cast<int32_t>(value);
}

}  // namespace

int32_t scaled_offset(double value, double scale) { return saturate(std::round(value * scale)); }

ScreenPoint menu_point(ScreenPoint origin, double x, double y, double scale) {
  // Added as doubles, so the sum cannot overflow before it is clamped.
  return {saturate(static_cast<double>(origin.x) + scaled_offset(x, scale)),
          saturate(static_cast<double>(origin.y) + scaled_offset(y, scale))};
}

}  // namespace corvastel::shell
