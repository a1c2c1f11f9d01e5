#pragma once
// What the pages know of the desktop around them: the accent colour, the
// light theme, whether the user is busy and whether power is being saved.
#include <array>
#include <optional>
#include <string>

#include "platform/runtime/json.h"

namespace corvastel::shell {

struct SystemState {
  std::optional<std::string> accent;  // "#rrggbb", lower case
  bool light = false;
  bool busy = false;       // the active window is full screen
  bool low_power = false;  // the power profile is "power-saver"
};

// Keys in the order accent, light, busy, low_power; accent null when absent.
platform::OrderedJson to_json(const SystemState& state);

// Red, green and blue from 0 to 1 as "#" and six lower-case hex digits.
std::optional<std::string> accent_text(const std::optional<std::array<double, 3>>& rgb);

// Read anew at each call, from any thread; never fails: what cannot be read
// is null (accent) or false.
SystemState system_state();

}  // namespace corvastel::shell
