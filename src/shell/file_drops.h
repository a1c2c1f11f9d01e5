#pragma once
#include "platform/runtime/app.h"

namespace corvastel::shell {

// Files dragged onto the desk window from other programs reach its own page
// as the events "drag-enter" (paths, position), "drag-over" (position),
// "drag-drop" (paths, position) and "drag-leave"; positions are physical
// pixels of the window, paths page texts.
void emit_file_drops(platform::App& app, platform::Window& window);

}  // namespace corvastel::shell
