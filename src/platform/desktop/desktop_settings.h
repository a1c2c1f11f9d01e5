#pragma once
// The desktop's appearance and power settings, read anew at each call from
// any thread. Nothing here fails: what cannot be read is absent.
#include <array>
#include <optional>

namespace corvastel::platform {

struct Appearance {
  // Red, green and blue, each from 0 to 1, as the desktop gives them.
  std::optional<std::array<double, 3>> accent;
  // The desktop prefers light applications (true) or dark ones (false).
  std::optional<bool> light;
};

// The XDG desktop portal's appearance settings over the session bus; for
// the colour scheme, GTK's dark-theme preference (its settings file) when
// the portal has no preference or is not there.
Appearance desktop_appearance();

// The power profile is "power-saver" (power-profiles-daemon on the system bus).
bool power_saver_active();

}  // namespace corvastel::platform
