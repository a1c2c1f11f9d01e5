#pragma once
// Whether a compositing manager runs, asked of the X server directly: GDK's
// own answer comes only once GTK has started.
#include <optional>

namespace corvastel::platform {

// Whether a compositing manager runs on the default screen now (it owns the
// screen's "_NET_WM_CM_S<n>" selection); nullopt without a display.
std::optional<bool> compositing_manager_running();

}  // namespace corvastel::platform
