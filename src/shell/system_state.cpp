/*
 * Reads the desktop's appearance, active window and power profile into one struct, and writes that
 * struct as JSON for the pages. The accent is turned into text on the way, and an unusable one
 * becomes absent.
 */
#include "shell/system_state.h"

#include <cmath>
#include <cstdio>

#include "platform/desktop/desktop_settings.h"
#include "platform/x11/x11_desktop.h"

namespace corvastel::shell {

platform::OrderedJson to_json(const SystemState& state) {
  platform::OrderedJson out = platform::OrderedJson::object();
  // A default-made JSON value is null, so the key is present even without an accent.
  out["accent"] = state.accent ? platform::OrderedJson(*state.accent) : platform::OrderedJson();
  out["light"] = state.light;
  out["busy"] = state.busy;
  out["low_power"] = state.low_power;
  return out;
}

std::optional<std::string> accent_text(const std::optional<std::array<double, 3>>& rgb) {
  if (!rgb) return std::nullopt;
  std::string out = "#";
  for (double channel : *rgb) {
    // Negated so that NaN, which fails both comparisons, is refused as well.
    if (!(channel >= 0.0 && channel <= 1.0)) return std::nullopt;
    // Room for two digits and the ending null; the range check keeps the number at 255 or less.
    // For example, 0.5 gives 127.5, rounded to 128 and written "80".
    char digits[3];
    std::snprintf(digits, sizeof digits, "%02x", static_cast<unsigned>(std::lround(channel * 255)));
    out += digits;
  }
  return out;
}

SystemState system_state() {
  const platform::Appearance appearance = platform::desktop_appearance();
  SystemState state;
  state.accent = accent_text(appearance.accent);
  state.light = appearance.light.value_or(false);
  state.busy = platform::active_window_full_screen();
  state.low_power = platform::power_saver_active();
  return state;
}

}  // namespace corvastel::shell
